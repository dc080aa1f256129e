#pragma once
// Stand-in: the template library's debug checks and its one hard stop, kept whole.
// Debug-only checks and the one hard stop of the library. CRASH() prints nothing itself:
// callers print their one line first.

#include <cstdio>
#include <cstdlib>

namespace Zarn {
[[noreturn]] void crashWithMessage(const char* message);
}

#define CRASH() ::abort()

#ifdef NDEBUG
#define ASSERT(assertion) ((void)0)
#define ASSERT_NOT_REACHED() ((void)0)
#else
#define ASSERT(assertion)                                                                          \
    do {                                                                                           \
        if (!(assertion)) {                                                                        \
            std::fprintf(stderr, "ASSERTION FAILED: %s (%s:%d)\n", #assertion, __FILE__,           \
                         __LINE__);                                                                \
            CRASH();                                                                               \
        }                                                                                          \
    } while (0)
#define ASSERT_NOT_REACHED()                                                                       \
    do {                                                                                           \
        std::fprintf(stderr, "SHOULD NEVER BE REACHED (%s:%d)\n", __FILE__, __LINE__);             \
        CRASH();                                                                                   \
    } while (0)
#endif
