#pragma once
// Stand-in: the packed colour, its makers and its parsing, with the whole table of colour keywords.
// Color: a packed 0xAARRGGBB value and a valid flag. A default colour is transparent black and
// not valid; one made from text is valid when the text named a colour.

#include "core/platform/text/String.h"

#include <cstdint>

namespace Tessaron {

using RGBA32 = uint32_t;

// Components outside 0-255 are clamped.
RGBA32 makeRGB(int r, int g, int b);
RGBA32 makeRGBA(int r, int g, int b, int a);
// Components from 0 to 1, clamped (NaN counts as 0), rounded to the nearest byte.
RGBA32 makeRGBA32FromFloats(float r, float g, float b, float a);
// Cyan, magenta, yellow and black from 0 to 1 (clamped) with an alpha.
RGBA32 makeRGBAFromCMYKA(float c, float m, float y, float k, float a);
// The colour with its alpha replaced (alpha from 0 to 1, clamped).
RGBA32 colorWithOverrideAlpha(RGBA32 color, float overrideAlpha);

class Color {
public:
    static constexpr RGBA32 black = 0xFF000000;
    static constexpr RGBA32 white = 0xFFFFFFFF;
    static constexpr RGBA32 transparent = 0x00000000;

    constexpr Color() = default;
    constexpr Color(RGBA32 color) : m_color(color), m_valid(true) {}
    Color(int r, int g, int b) : Color(makeRGB(r, g, b)) {}
    Color(int r, int g, int b, int a) : Color(makeRGBA(r, g, b, a)) {}
    // "#" and 3 or 6 hexadecimal digits, or a colour keyword (any case).
    explicit Color(const String&);

    // 3 or 6 hexadecimal digits without the "#".
    static bool parseHexColor(const String&, RGBA32&);
    static bool parseHexColor(const UChar*, unsigned length, RGBA32&);
    // A colour keyword, compared without regard to ASCII case.
    static bool findNamedColor(const UChar*, unsigned length, RGBA32&);

    constexpr bool isValid() const { return m_valid; }
    constexpr RGBA32 rgb() const { return m_color; }
    constexpr int red() const { return (m_color >> 16) & 0xFF; }
    constexpr int green() const { return (m_color >> 8) & 0xFF; }
    constexpr int blue() const { return m_color & 0xFF; }
    constexpr int alpha() const { return (m_color >> 24) & 0xFF; }
    constexpr bool hasAlpha() const { return alpha() < 255; }

    // Each component from 0 to 1.
    void getRGBA(float& r, float& g, float& b, float& a) const;
    void getRGBA(double& r, double& g, double& b, double& a) const;

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    RGBA32 m_color = 0;
    bool m_valid = false;
};

} // namespace Tessaron
