/*
 * Turns the text of a CSS colour into a packed RGBA32. parseColor trims the text and tries
 * hexadecimal digits, then keywords, then the colour functions, stopping at the first form that
 * matches. For a function, a ColorFunctionReader must first consume the name and then the
 * arguments, which are checked for their units and clamped before packing. The caller's colour is
 * written only once a whole form has been accepted.
 */
#include "core/graphics/CSSParser.h"

#include "zarn/ASCIICType.h"

#include <cmath>

namespace Tessaron {

namespace {

bool isCSSSpace(UChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// One argument of a colour function: a number, possibly a percentage.
struct Argument {
    double value;
    bool isPercentage;
    bool isInteger;
};

// A cursor over text it does not own, so the characters must outlive the reader. m_position moves
// towards m_end, and each read tests for the end first, since the text need not be terminated.
class ColorFunctionReader {
public:
    ColorFunctionReader(const UChar* characters, unsigned length)
        : m_position(characters), m_end(characters + length) {}

    // The function name up to "(", compared without regard to ASCII case.
    bool consumeName(const char* name) {
        // Works on a copy of the position, so a name that doesn't match leaves the reader where it
        // was. Only the text is lowered; `name` must already be in lower case.
        const UChar* p = m_position;
        for (; *name; ++name, ++p) {
            if (p == m_end || toASCIILower(*p) != static_cast<UChar>(*name))
                return false;
        }
        // Requiring "(" right after the name keeps "rgb" from matching "rgba(" and refuses a space
        // before the bracket.
        if (p == m_end || *p != '(')
            return false;
        m_position = p + 1;
        return true;
    }

    // `count` comma-separated arguments, then ")" and the end of the text.
    bool readArguments(Argument* arguments, int count) {
        // The array needs room for `count` entries. After a failure the earlier ones may already
        // be filled in, so they must not be used.
        for (int i = 0; i < count; ++i) {
            skipSpaces();
            if (!readNumber(arguments[i]))
                return false;
            skipSpaces();
            UChar expected = i + 1 < count ? ',' : ')';
            if (m_position == m_end || *m_position != expected)
                return false;
            ++m_position;
        }
        return m_position == m_end;
    }

private:
    void skipSpaces() {
        while (m_position != m_end && isCSSSpace(*m_position))
            ++m_position;
    }

    bool isDigitHere() const { return m_position != m_end && isASCIIDigit(*m_position); }

    // Reads an optional sign, digits and an optional fraction: "-.5" gives -0.5, while "5." fails
    // for want of a digit after the point. A "%" counts only directly after the number, so "50 %"
    // is refused by readArguments.
    bool readNumber(Argument& argument) {
        bool negative = false;
        if (m_position != m_end && (*m_position == '+' || *m_position == '-'))
            negative = *m_position++ == '-';
        double value = 0;
        bool digits = false;
        while (isDigitHere()) {
            value = value * 10 + (*m_position++ - '0');
            digits = true;
        }
        argument.isInteger = true;
        if (m_position != m_end && *m_position == '.') {
            ++m_position;
            argument.isInteger = false;
            double scale = 0.1;
            bool fraction = false;
            while (isDigitHere()) {
                value += (*m_position++ - '0') * scale;
                scale /= 10;
                fraction = true;
            }
            if (!fraction)
                return false;
            digits = true;
        }
        // A very long run of digits can overflow the double to infinity, which is refused here
        // before it reaches the rounding and fmod further on.
        if (!digits || !std::isfinite(value))
            return false;
        argument.value = negative ? -value : value;
        argument.isPercentage = m_position != m_end && *m_position == '%';
        if (argument.isPercentage)
            ++m_position;
        return true;
    }

    const UChar* m_position;
    const UChar* m_end;
};

// Clamps before rounding, so 300 becomes 255 and -5 becomes 0; 50% is 127.5, which rounds to 128.
int channelByte(const Argument& a) {
    double value = a.isPercentage ? a.value * 255 / 100 : a.value;
    return static_cast<int>(std::lround(std::fmin(std::fmax(value, 0.0), 255.0)));
}

float unitValue(double value) {
    return static_cast<float>(std::fmin(std::fmax(value, 0.0), 1.0));
}

// Hue is in sixths of the circle. The caller passes -2 to 8, so one wrap by 6 is enough. The
// channel rises from m1 to m2 over the first sixth, stays at m2 for two, falls over the next and
// rests at m1 for the last two.
double hueToRGB(double m1, double m2, double hue) {
    if (hue < 0)
        hue += 6;
    if (hue >= 6)
        hue -= 6;
    if (hue < 1)
        return m1 + (m2 - m1) * hue;
    if (hue < 3)
        return m2;
    if (hue < 4)
        return m1 + (m2 - m1) * (4 - hue);
    return m1;
}

// Hue in degrees, saturation and lightness from 0 to 1.
RGBA32 makeRGBAFromHSLA(double hue, double saturation, double lightness, float alpha) {
    double sixths = std::fmod(hue, 360.0) / 60;
    // fmod keeps the sign of its first operand, so -30 degrees gives -0.5, moved here to 5.5.
    if (sixths < 0)
        sixths += 6;
    double m2 = lightness <= 0.5 ? lightness * (saturation + 1)
                                 : lightness + saturation - lightness * saturation;
    double m1 = lightness * 2 - m2;
    // Red and blue read the same curve a third of a turn to either side. Hue 120 has sixths 2, so
    // the channels look up 4, 2 and 0 and get m1, m2 and m1, which is green.
    return makeRGBA32FromFloats(static_cast<float>(hueToRGB(m1, m2, sixths + 2)),
                                static_cast<float>(hueToRGB(m1, m2, sixths)),
                                static_cast<float>(hueToRGB(m1, m2, sixths - 2)), alpha);
}

bool parseColorFunction(const UChar* characters, unsigned length, RGBA32& color) {
    Argument args[4];
    ColorFunctionReader rgba(characters, length);
    bool hasAlpha = rgba.consumeName("rgba");
    ColorFunctionReader rgb(characters, length);
    if (hasAlpha || rgb.consumeName("rgb")) {
        ColorFunctionReader& reader = hasAlpha ? rgba : rgb;
        if (!reader.readArguments(args, hasAlpha ? 4 : 3))
            return false;
        // The three channels are all integers or all percentages; the alpha is a number.
        for (int i = 0; i < 3; ++i) {
            if (args[i].isPercentage != args[0].isPercentage ||
                (!args[i].isPercentage && !args[i].isInteger))
                return false;
        }
        // The reader takes a "%" on any argument, so the unit rules of each function are enforced
        // by its caller.
        if (hasAlpha && args[3].isPercentage)
            return false;
        int alpha = hasAlpha ? static_cast<int>(std::lround(unitValue(args[3].value) * 255)) : 255;
        color = makeRGBA(channelByte(args[0]), channelByte(args[1]), channelByte(args[2]), alpha);
        return true;
    }

    ColorFunctionReader hsla(characters, length);
    hasAlpha = hsla.consumeName("hsla");
    ColorFunctionReader hsl(characters, length);
    if (hasAlpha || hsl.consumeName("hsl")) {
        ColorFunctionReader& reader = hasAlpha ? hsla : hsl;
        if (!reader.readArguments(args, hasAlpha ? 4 : 3))
            return false;
        // Hue must be a plain number, which may have a fraction; saturation and lightness must be
        // percentages.
        if (args[0].isPercentage || !args[1].isPercentage || !args[2].isPercentage ||
            (hasAlpha && args[3].isPercentage))
            return false;
        color = makeRGBAFromHSLA(args[0].value, unitValue(args[1].value / 100),
                                 unitValue(args[2].value / 100),
                                 hasAlpha ? unitValue(args[3].value) : 1.0f);
        return true;
    }
    return false;
}

} // namespace

bool CSSParser::parseColor(RGBA32& color, const String& text, bool strict) {
    const UChar* characters = text.characters();
    unsigned start = 0, end = text.length();
    while (start < end && isCSSSpace(characters[start]))
        ++start;
    while (end > start && isCSSSpace(characters[end - 1]))
        --end;
    if (start == end)
        return false;
    const UChar* trimmed = characters + start;
    unsigned length = end - start;

    // Collects the result apart from `color`, which therefore keeps its value when every form
    // fails.
    RGBA32 parsed;
    bool found = (!strict && Color::parseHexColor(trimmed, length, parsed)) ||
                 (trimmed[0] == '#' && Color::parseHexColor(trimmed + 1, length - 1, parsed)) ||
                 Color::findNamedColor(trimmed, length, parsed) ||
                 parseColorFunction(trimmed, length, parsed);
    if (found)
        color = parsed;
    return found;
}

} // namespace Tessaron
