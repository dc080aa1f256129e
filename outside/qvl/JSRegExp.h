#pragma once
// Stand-in: the engine's regular-expression entry points, over a 16-bit PCRE2 matcher.
// As the engine's own code calls them. Patterns and subjects are UTF-16 code units matched unit
// by unit (no UTF decoding), so a lone surrogate is just another unit and never an error.

#include "qvl/UString.h"

namespace Qvl {

// A compiled pattern; opaque to callers.
struct JSRegExp;

enum JSRegExpIgnoreCaseOption { JSRegExpDoNotIgnoreCase = 0, JSRegExpIgnoreCase = 1 };
enum JSRegExpMultilineOption { JSRegExpSingleLine = 0, JSRegExpMultiline = 1 };

// Results of jsRegExpExecute below 0.
enum {
    JSRegExpErrorNoMatch = -1,
    // Bad arguments: a null expression, a negative length or a start outside the subject.
    JSRegExpErrorBadArgument = -2,
    // The matcher gave up (backtracking or recursion limit, no memory).
    JSRegExpErrorHitLimit = -3,
};

// Compiles a pattern. Null when it does not compile; *errorMessage (when given) then points
// at a description that stays valid until the next failed compile on this thread, and is
// null after a success. *numSubpatterns (when given) receives the number of capturing groups.
JSRegExp* jsRegExpCompile(const UChar* pattern, int patternLength, JSRegExpIgnoreCaseOption,
                          JSRegExpMultilineOption, unsigned* numSubpatterns,
                          const char** errorMessage);

// Searches the subject from startOffset on. On a match the result is positive and the vector,
// read as pairs in its first two thirds (size rounded down to a multiple of 3), holds the
// match's start and end in elements 0 and 1, then each group's start and end, -1 for a group
// that took no part. The result is 1 + the number of the last group that matched, or 0 when
// the vector had no room for all of them. Negative when there is no match or on failure.
int jsRegExpExecute(const JSRegExp*, const UChar* subject, int length, int startOffset,
                    int* offsetsVector, int offsetsVectorLength);

// Releases a compiled pattern; null is accepted.
void jsRegExpFree(JSRegExp*);

} // namespace Qvl
