#pragma once
// Stand-in: the parser's value record and string run; functions are only named.
// CSSParserValue: the parser's plain record of one value token. Every field is zero in a new
// record.

#include "core/platform/text/StringImpl.h"

namespace Tessaron {

struct CSSParserFunction;

// A run of the parser's input; the characters are not owned.
struct CSSParserString {
    UChar* characters = nullptr;
    int length = 0;
};

struct CSSParserValue {
    int id = 0; // a CSS value identifier, 0 for none
    bool isInt = false;
    double fValue = 0;
    CSSParserString string;
    int unit = 0; // a CSSPrimitiveValue unit number
    CSSParserFunction* function = nullptr;
};

} // namespace Tessaron
