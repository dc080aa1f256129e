// Allocation failures on demand for the SDL port's tests. The test executable is linked with
// the C library's malloc, calloc and realloc wrapped (see CMakeLists.txt); the wrappers pass
// every call through except the one a test arms, which returns null without allocating.
#ifndef VELMORA_TESTS_OS_SDL_ALLOCATIONFAULTS_H
#define VELMORA_TESTS_OS_SDL_ALLOCATIONFAULTS_H

namespace AllocationFaults {

// Fails the allocation `index` calls from now on this thread (0: the next one), once.
void failAllocation(int index);
// Lets every allocation through again.
void disarm();

// Arms a failure for the lifetime of the scope.
class Scope {
public:
    explicit Scope(int index) { failAllocation(index); }
    ~Scope() { disarm(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace AllocationFaults

#endif
