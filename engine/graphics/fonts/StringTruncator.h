#pragma once
// StringTruncator: fits a string into a width by cutting it at the right or in the centre, at
// character breaks, and putting an ellipsis where the cut was. Each flag turns off the rounding
// rules while measuring.

namespace Tessaron {

class Font;
class String;

class StringTruncator {
public:
    // The string itself when it fits; else its longest cut (plus the ellipsis) that fits, and
    // never less than one character plus the ellipsis.
    static String rightTruncate(const String&, float maxWidth, const Font&,
                                bool disableRoundingHacks);
    static String centerTruncate(const String&, float maxWidth, const Font&,
                                 bool disableRoundingHacks);
    static float width(const String&, const Font&, bool disableRoundingHacks);
};

} // namespace Tessaron
