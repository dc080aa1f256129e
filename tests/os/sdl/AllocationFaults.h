// Allocation failures on demand for the SDL port's tests. The test executable is linked with
// the C library's malloc, calloc, realloc and free wrapped (see CMakeLists.txt); the wrappers
// pass every call through except the one a test arms, which returns null without allocating.
// They also count the blocks that code of this executable holds, so a test can see a leak
// in every build, not only under LeakSanitizer.
#ifndef VELMORA_TESTS_OS_SDL_ALLOCATIONFAULTS_H
#define VELMORA_TESTS_OS_SDL_ALLOCATIONFAULTS_H

namespace AllocationFaults {

// Fails the allocation `index` calls from now on this thread (0: the next one), once.
void failAllocation(int index);
// Lets every allocation through again.
void disarm();

// Blocks allocated through the wrappers on this thread and not freed yet (a free of a block
// from another thread counts here too).
long liveBlocks();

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
