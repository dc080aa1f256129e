// The regular-expression entry points over PCRE2's 16-bit library. Options bring PCRE2 close to
// the script language's syntax: \uhhhh escapes, a backreference to an unset group matches the
// empty text, '$' without the multiline flag matches only at the very end, and "[]" / "[^]"
// are the empty and the all-matching class. Unicode properties (without UTF decoding) give
// case-insensitive matching beyond ASCII and a Unicode \s, at the price of \d and \w also
// taking non-ASCII digits and letters.

#define PCRE2_CODE_UNIT_WIDTH 16
#include "qvl/JSRegExp.h"

#include "zarn/FastMalloc.h"

#include <pcre2.h>

namespace Qvl {

struct JSRegExp {
    pcre2_code* code;
};

namespace {

// pcre2 wants a non-null pointer even for an empty text.
constexpr PCRE2_UCHAR emptyText[1] = {0};

const char* describeCompileError(int errorCode) {
    // PCRE2's messages are ASCII; the 16-bit library hands them out as 16-bit units.
    thread_local char message[160];
    PCRE2_UCHAR units[sizeof message];
    int length = pcre2_get_error_message(errorCode, units, sizeof message);
    if (length < 0)
        length = 0;
    for (int i = 0; i < length; ++i)
        message[i] = units[i] < 0x80 ? static_cast<char>(units[i]) : '?';
    message[length] = '\0';
    return message;
}

} // namespace

JSRegExp* jsRegExpCompile(const UChar* pattern, int patternLength,
                          JSRegExpIgnoreCaseOption ignoreCase, JSRegExpMultilineOption multiline,
                          unsigned* numSubpatterns, const char** errorMessage) {
    if (errorMessage)
        *errorMessage = nullptr;
    if (patternLength < 0 || (!pattern && patternLength)) {
        if (errorMessage)
            *errorMessage = "invalid pattern arguments";
        return nullptr;
    }
    uint32_t options =
        PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_UCP;
    if (ignoreCase)
        options |= PCRE2_CASELESS;
    if (multiline)
        options |= PCRE2_MULTILINE;
    else
        options |= PCRE2_DOLLAR_ENDONLY;

    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(
        patternLength ? reinterpret_cast<PCRE2_SPTR>(pattern) : emptyText,
        static_cast<PCRE2_SIZE>(patternLength), options, &errorCode, &errorOffset, nullptr);
    if (!code) {
        if (errorMessage)
            *errorMessage = describeCompileError(errorCode);
        return nullptr;
    }
    if (numSubpatterns) {
        uint32_t count = 0;
        pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
        *numSubpatterns = count;
    }
    return Zarn::fastNew<JSRegExp>(JSRegExp{code});
}

int jsRegExpExecute(const JSRegExp* regExp, const UChar* subject, int length, int startOffset,
                    int* offsetsVector, int offsetsVectorLength) {
    if (!regExp || length < 0 || (!subject && length) || startOffset < 0 || startOffset > length ||
        offsetsVectorLength < 0 || (!offsetsVector && offsetsVectorLength))
        return JSRegExpErrorBadArgument;

    // Only the first two thirds of the vector receive offsets, as pairs.
    int pairs = offsetsVectorLength / 3;
    pcre2_match_data* matchData = pcre2_match_data_create(pairs ? pairs : 1, nullptr);
    if (!matchData)
        return JSRegExpErrorHitLimit;
    int result =
        pcre2_match(regExp->code, length ? reinterpret_cast<PCRE2_SPTR>(subject) : emptyText,
                    static_cast<PCRE2_SIZE>(length), static_cast<PCRE2_SIZE>(startOffset), 0,
                    matchData, nullptr);
    if (result >= 0) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData);
        int filled = result ? result : pairs;
        for (int i = 0; i < pairs * 2; ++i) {
            bool set = i < filled * 2 && ovector[i] != PCRE2_UNSET;
            offsetsVector[i] = set ? static_cast<int>(ovector[i]) : -1;
        }
    }
    pcre2_match_data_free(matchData);
    if (result == PCRE2_ERROR_NOMATCH)
        return JSRegExpErrorNoMatch;
    if (result < 0)
        return JSRegExpErrorHitLimit;
    return result;
}

void jsRegExpFree(JSRegExp* regExp) {
    if (!regExp)
        return;
    pcre2_code_free(regExp->code);
    Zarn::fastFree(regExp);
}

} // namespace Qvl
