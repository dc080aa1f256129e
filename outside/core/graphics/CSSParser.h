#pragma once
// Stand-in: of the style sheet parser, only parseColor, for the colours the canvas styles read.

#include "core/graphics/Color.h"

namespace Tessaron {

class CSSParser {
public:
    // A CSS colour: "#" with 3 or 6 hexadecimal digits, a colour keyword, rgb() or rgba() with
    // integers or percentages, hsl() or hsla(); surrounding white space is allowed. When not
    // strict, 3 or 6 hexadecimal digits without the "#" are taken too, as quirks mode does.
    // False, with `color` unchanged, for anything else.
    static bool parseColor(RGBA32& color, const String&, bool strict = false);
};

} // namespace Tessaron
