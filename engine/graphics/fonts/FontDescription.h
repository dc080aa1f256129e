#pragma once
// FontDescription: what a font asks for: its family list, its specified and computed sizes and
// twenty option bits. Only small caps (bit 1) means something to the font code; the other bits
// belong to font selection and are kept, copied and compared as a whole.

#include "graphics/fonts/FontFamily.h"

#include <cstdint>

namespace Tessaron {

class FontDescription {
public:
    static constexpr uint32_t optionBitsMask = (1u << 20) - 1;
    static constexpr uint32_t smallCapsBit = 1u << 1;
    // An empty description holds 3 in bits 3-10.
    static constexpr uint32_t defaultOptionBits = 3u << 3;

    FontDescription() = default;

    const FontFamily& family() const { return m_familyList; }
    FontFamily& firstFamily() { return m_familyList; }
    void setFamily(const FontFamily& family) { m_familyList = family; }

    float specifiedSize() const { return m_specifiedSize; }
    void setSpecifiedSize(float size) { m_specifiedSize = size; }
    float computedSize() const { return m_computedSize; }
    void setComputedSize(float size) { m_computedSize = size; }

    bool smallCaps() const { return m_optionBits & smallCapsBit; }
    void setSmallCaps(bool on) {
        m_optionBits = on ? (m_optionBits | smallCapsBit) : (m_optionBits & ~smallCapsBit);
    }

    uint32_t optionBits() const { return m_optionBits; }
    void setOptionBits(uint32_t bits) { m_optionBits = bits & optionBitsMask; }

    // Sizes compare as floats, so a NaN size never matches.
    bool operator==(const FontDescription& other) const {
        return m_familyList == other.m_familyList && m_specifiedSize == other.m_specifiedSize &&
               m_computedSize == other.m_computedSize && m_optionBits == other.m_optionBits;
    }

private:
    FontFamily m_familyList;
    float m_specifiedSize = 0;
    float m_computedSize = 0;
    uint32_t m_optionBits = defaultOptionBits;
};

} // namespace Tessaron
