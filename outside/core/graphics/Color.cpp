/*
 * Packs colours into 32 bits as alpha, red, green and blue from the top byte down, and reads them
 * from hexadecimal digits or keywords. The numeric builders clamp their input and end in makeRGBA,
 * so out-of-range channels cannot disturb their neighbours. The Color constructor picks a parser
 * by the leading "#", and both parsers write their result only on success. Keywords come from a
 * sorted table whose order is checked at compile time.
 */
#include "core/graphics/Color.h"

#include "zarn/ASCIICType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

namespace Tessaron {

namespace {

int clampByte(int v) {
    return std::clamp(v, 0, 255);
}

// NaN needs its own test because std::clamp would return it unchanged, and rounding it to an
// integer has no defined result.
float clampUnit(float v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
}

// Rounds to the nearest byte instead of cutting off: 0.5 gives 127.5 and so 128.
int unitToByte(float v) {
    return static_cast<int>(std::lround(clampUnit(v) * 255));
}

// The colour keywords, sorted by name for the binary search.
struct NamedColor {
    const char* name;
    RGBA32 color;
};

// Names are in lower case to match the lowered key in findNamedColor. Alternative spellings such
// as "gray" and "grey" have entries of their own. Colours include the alpha byte, which is 0xFF
// except for "transparent". A new entry must go in its sorted place and, if its name is longer
// than maxNameLength, that constant must grow too.
constexpr NamedColor namedColors[] = {
    {"aliceblue", 0xFFF0F8FF},
    {"antiquewhite", 0xFFFAEBD7},
    {"aqua", 0xFF00FFFF},
    {"aquamarine", 0xFF7FFFD4},
    {"azure", 0xFFF0FFFF},
    {"beige", 0xFFF5F5DC},
    {"bisque", 0xFFFFE4C4},
    {"black", 0xFF000000},
    {"blanchedalmond", 0xFFFFEBCD},
    {"blue", 0xFF0000FF},
    {"blueviolet", 0xFF8A2BE2},
    {"brown", 0xFFA52A2A},
    {"burlywood", 0xFFDEB887},
    {"cadetblue", 0xFF5F9EA0},
    {"chartreuse", 0xFF7FFF00},
    {"chocolate", 0xFFD2691E},
    {"coral", 0xFFFF7F50},
    {"cornflowerblue", 0xFF6495ED},
    {"cornsilk", 0xFFFFF8DC},
    {"crimson", 0xFFDC143C},
    {"cyan", 0xFF00FFFF},
    {"darkblue", 0xFF00008B},
    {"darkcyan", 0xFF008B8B},
    {"darkgoldenrod", 0xFFB8860B},
    {"darkgray", 0xFFA9A9A9},
    {"darkgreen", 0xFF006400},
    {"darkgrey", 0xFFA9A9A9},
    {"darkkhaki", 0xFFBDB76B},
    {"darkmagenta", 0xFF8B008B},
    {"darkolivegreen", 0xFF556B2F},
    {"darkorange", 0xFFFF8C00},
    {"darkorchid", 0xFF9932CC},
    {"darkred", 0xFF8B0000},
    {"darksalmon", 0xFFE9967A},
    {"darkseagreen", 0xFF8FBC8F},
    {"darkslateblue", 0xFF483D8B},
    {"darkslategray", 0xFF2F4F4F},
    {"darkslategrey", 0xFF2F4F4F},
    {"darkturquoise", 0xFF00CED1},
    {"darkviolet", 0xFF9400D3},
    {"deeppink", 0xFFFF1493},
    {"deepskyblue", 0xFF00BFFF},
    {"dimgray", 0xFF696969},
    {"dimgrey", 0xFF696969},
    {"dodgerblue", 0xFF1E90FF},
    {"firebrick", 0xFFB22222},
    {"floralwhite", 0xFFFFFAF0},
    {"forestgreen", 0xFF228B22},
    {"fuchsia", 0xFFFF00FF},
    {"gainsboro", 0xFFDCDCDC},
    {"ghostwhite", 0xFFF8F8FF},
    {"gold", 0xFFFFD700},
    {"goldenrod", 0xFFDAA520},
    {"gray", 0xFF808080},
    {"green", 0xFF008000},
    {"greenyellow", 0xFFADFF2F},
    {"grey", 0xFF808080},
    {"honeydew", 0xFFF0FFF0},
    {"hotpink", 0xFFFF69B4},
    {"indianred", 0xFFCD5C5C},
    {"indigo", 0xFF4B0082},
    {"ivory", 0xFFFFFFF0},
    {"khaki", 0xFFF0E68C},
    {"lavender", 0xFFE6E6FA},
    {"lavenderblush", 0xFFFFF0F5},
    {"lawngreen", 0xFF7CFC00},
    {"lemonchiffon", 0xFFFFFACD},
    {"lightblue", 0xFFADD8E6},
    {"lightcoral", 0xFFF08080},
    {"lightcyan", 0xFFE0FFFF},
    {"lightgoldenrodyellow", 0xFFFAFAD2},
    {"lightgray", 0xFFD3D3D3},
    {"lightgreen", 0xFF90EE90},
    {"lightgrey", 0xFFD3D3D3},
    {"lightpink", 0xFFFFB6C1},
    {"lightsalmon", 0xFFFFA07A},
    {"lightseagreen", 0xFF20B2AA},
    {"lightskyblue", 0xFF87CEFA},
    {"lightslategray", 0xFF778899},
    {"lightslategrey", 0xFF778899},
    {"lightsteelblue", 0xFFB0C4DE},
    {"lightyellow", 0xFFFFFFE0},
    {"lime", 0xFF00FF00},
    {"limegreen", 0xFF32CD32},
    {"linen", 0xFFFAF0E6},
    {"magenta", 0xFFFF00FF},
    {"maroon", 0xFF800000},
    {"mediumaquamarine", 0xFF66CDAA},
    {"mediumblue", 0xFF0000CD},
    {"mediumorchid", 0xFFBA55D3},
    {"mediumpurple", 0xFF9370DB},
    {"mediumseagreen", 0xFF3CB371},
    {"mediumslateblue", 0xFF7B68EE},
    {"mediumspringgreen", 0xFF00FA9A},
    {"mediumturquoise", 0xFF48D1CC},
    {"mediumvioletred", 0xFFC71585},
    {"midnightblue", 0xFF191970},
    {"mintcream", 0xFFF5FFFA},
    {"mistyrose", 0xFFFFE4E1},
    {"moccasin", 0xFFFFE4B5},
    {"navajowhite", 0xFFFFDEAD},
    {"navy", 0xFF000080},
    {"oldlace", 0xFFFDF5E6},
    {"olive", 0xFF808000},
    {"olivedrab", 0xFF6B8E23},
    {"orange", 0xFFFFA500},
    {"orangered", 0xFFFF4500},
    {"orchid", 0xFFDA70D6},
    {"palegoldenrod", 0xFFEEE8AA},
    {"palegreen", 0xFF98FB98},
    {"paleturquoise", 0xFFAFEEEE},
    {"palevioletred", 0xFFDB7093},
    {"papayawhip", 0xFFFFEFD5},
    {"peachpuff", 0xFFFFDAB9},
    {"peru", 0xFFCD853F},
    {"pink", 0xFFFFC0CB},
    {"plum", 0xFFDDA0DD},
    {"powderblue", 0xFFB0E0E6},
    {"purple", 0xFF800080},
    {"red", 0xFFFF0000},
    {"rosybrown", 0xFFBC8F8F},
    {"royalblue", 0xFF4169E1},
    {"saddlebrown", 0xFF8B4513},
    {"salmon", 0xFFFA8072},
    {"sandybrown", 0xFFF4A460},
    {"seagreen", 0xFF2E8B57},
    {"seashell", 0xFFFFF5EE},
    {"sienna", 0xFFA0522D},
    {"silver", 0xFFC0C0C0},
    {"skyblue", 0xFF87CEEB},
    {"slateblue", 0xFF6A5ACD},
    {"slategray", 0xFF708090},
    {"slategrey", 0xFF708090},
    {"snow", 0xFFFFFAFA},
    {"springgreen", 0xFF00FF7F},
    {"steelblue", 0xFF4682B4},
    {"tan", 0xFFD2B48C},
    {"teal", 0xFF008080},
    {"thistle", 0xFFD8BFD8},
    {"tomato", 0xFFFF6347},
    {"transparent", 0x00000000},
    {"turquoise", 0xFF40E0D0},
    {"violet", 0xFFEE82EE},
    {"wheat", 0xFFF5DEB3},
    {"white", 0xFFFFFFFF},
    {"whitesmoke", 0xFFF5F5F5},
    {"yellow", 0xFFFFFF00},
    {"yellowgreen", 0xFF9ACD32},
};

// Demands strictly rising names, so a duplicate fails as well as a misplaced entry.
// std::string_view is used because its comparison can run at compile time, which std::strcmp
// doesn't offer; for these lower-case names both give the same order.
constexpr bool isSortedByName(const NamedColor* table, size_t count) {
    for (size_t i = 1; i < count; ++i) {
        if (std::string_view(table[i - 1].name) >= std::string_view(table[i].name))
            return false;
    }
    return true;
}
static_assert(isSortedByName(namedColors, std::size(namedColors)), "binary search needs order");

// The longest keyword, "lightgoldenrodyellow", and room for its terminator.
constexpr unsigned maxNameLength = 20;

} // namespace

RGBA32 makeRGB(int r, int g, int b) {
    return makeRGBA(r, g, b, 255);
}

// Each channel is clamped before it is shifted. Without that, 256 in blue would set the lowest bit
// of green, and a negative value would fill the bytes above it. For example, (255, 128, 0, 255)
// packs to 0xFFFF8000.
RGBA32 makeRGBA(int r, int g, int b, int a) {
    return static_cast<RGBA32>(clampByte(a)) << 24 | static_cast<RGBA32>(clampByte(r)) << 16 |
           static_cast<RGBA32>(clampByte(g)) << 8 | static_cast<RGBA32>(clampByte(b));
}

RGBA32 makeRGBA32FromFloats(float r, float g, float b, float a) {
    return makeRGBA(unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a));
}

// Black scales down what each ink leaves of its channel. With m and k both 0.5, white is 0.5 and
// green is 0.5 * 0.5 = 0.25, stored as 64. Alpha passes through and is clamped with the other
// channels later.
RGBA32 makeRGBAFromCMYKA(float c, float m, float y, float k, float a) {
    float white = 1 - clampUnit(k);
    return makeRGBA32FromFloats(white * (1 - clampUnit(c)), white * (1 - clampUnit(m)),
                                white * (1 - clampUnit(y)), a);
}

// Replaces the old alpha and does not multiply by it: 0x80FF0000 with 0.25 becomes 0x40FF0000.
RGBA32 colorWithOverrideAlpha(RGBA32 color, float overrideAlpha) {
    return (color & 0x00FFFFFF) | static_cast<RGBA32>(unitToByte(overrideAlpha)) << 24;
}

// A name without "#" is looked up only as a keyword, so bare digits such as "ff8800" are invalid
// here, as are the colour functions. Empty text also goes to the keyword lookup, which refuses it;
// m_valid records the outcome.
Color::Color(const String& name) {
    const UChar* characters = name.characters();
    unsigned length = name.length();
    if (length && characters[0] == '#')
        m_valid = parseHexColor(characters + 1, length - 1, m_color);
    else
        m_valid = findNamedColor(characters, length, m_color);
}

bool Color::parseHexColor(const String& name, RGBA32& rgb) {
    return parseHexColor(name.characters(), name.length(), rgb);
}

// Expects the digits without a "#" and accepts exactly 3 or 6 of them. That bound keeps the value
// within 24 bits, leaving the top byte free for the alpha.
bool Color::parseHexColor(const UChar* characters, unsigned length, RGBA32& rgb) {
    if (length != 3 && length != 6)
        return false;
    RGBA32 value = 0;
    for (unsigned i = 0; i < length; ++i) {
        int digit = hexDigitValue(characters[i]);
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<RGBA32>(digit);
    }
    if (length == 3) {
        // Each digit stands for itself twice: #f80 is #ff8800.
        RGBA32 r = value >> 8 & 0xF, g = value >> 4 & 0xF, b = value & 0xF;
        // Multiplying by 0x11 repeats a digit: 8 * 0x11 is 0x88. For "f80" the value 0xF80 splits
        // into 0xF, 8 and 0 and becomes 0xFF8800.
        value = (r * 0x11) << 16 | (g * 0x11) << 8 | b * 0x11;
    }
    // Hexadecimal text carries no alpha here, so the colour is made opaque. This is the first
    // write to `rgb`, after all the digits have passed.
    rgb = 0xFF000000 | value;
    return true;
}

// Copies the text into a terminated, lower-case key and searches the table by halves. The
// characters come with a length and need not be terminated, while std::strcmp needs a terminator.
bool Color::findNamedColor(const UChar* characters, unsigned length, RGBA32& rgb) {
    // The length must be checked before copying, since the key has room for maxNameLength
    // characters and the terminator.
    if (!length || length > maxNameLength)
        return false;
    char key[maxNameLength + 1];
    for (unsigned i = 0; i < length; ++i) {
        UChar c = toASCIILower(characters[i]);
        // Keywords consist of letters alone, so a digit, space or non-ASCII character ends the
        // search early. It also means that the cast to char below loses nothing.
        if (!isASCIILower(c))
            return false;
        key[i] = static_cast<char>(c);
    }
    key[length] = 0;
    const NamedColor* end = namedColors + std::size(namedColors);
    const NamedColor* found =
        std::lower_bound(namedColors, end, key, [](const NamedColor& entry, const char* k) {
            return std::strcmp(entry.name, k) < 0;
        });
    // lower_bound gives the first entry not less than the key, which need not be equal: "grex"
    // lands on "grey". A key after "yellowgreen" gives `end`, which must be tested before it is
    // dereferenced.
    if (found == end || std::strcmp(found->name, key))
        return false;
    rgb = found->color;
    return true;
}

// Dividing by 255 maps the bytes onto 0 to 1 with both ends exact, the reverse of unitToByte: 128
// gives about 0.502, which rounds back to 128.
void Color::getRGBA(float& r, float& g, float& b, float& a) const {
    r = red() / 255.0f;
    g = green() / 255.0f;
    b = blue() / 255.0f;
    a = alpha() / 255.0f;
}

// Divides in double precision instead of widening the float results, which would carry their
// rounding error along.
void Color::getRGBA(double& r, double& g, double& b, double& a) const {
    r = red() / 255.0;
    g = green() / 255.0;
    b = blue() / 255.0;
    a = alpha() / 255.0;
}

} // namespace Tessaron
