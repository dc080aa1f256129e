#pragma once
// Stand-in: the text run with the position, spread, direction and rounding the text code reads.
// TextRun: a stretch of UTF-16 text as the text code measures and draws it, with where it starts
// on its line and how its width is to be spread and rounded. It does not own the characters.

#include "core/platform/text/StringImpl.h"

namespace Tessaron {

class TextRun {
public:
    TextRun(const UChar* characters, int length, bool allowTabs = false, int xpos = 0,
            int padding = 0, bool rtl = false, bool directionalOverride = false,
            bool applyRunRounding = true, bool applyWordRounding = true)
        : m_characters(characters), m_length(length), m_xpos(xpos), m_padding(padding),
          m_allowTabs(allowTabs), m_rtl(rtl), m_directionalOverride(directionalOverride),
          m_applyRunRounding(applyRunRounding), m_applyWordRounding(applyWordRounding) {}

    UChar operator[](int i) const { return m_characters[i]; }
    const UChar* data(int i) const { return m_characters + i; }
    const UChar* characters() const { return m_characters; }
    int length() const { return m_length; }

    void setText(const UChar* characters, int length) {
        m_characters = characters;
        m_length = length;
    }

    // Where the run starts on its line: tab stops count from the line's start.
    int xPos() const { return m_xpos; }
    // Extra width to spread over the run's spaces.
    int padding() const { return m_padding; }
    bool allowTabs() const { return m_allowTabs; }
    bool rtl() const { return m_rtl; }
    bool directionalOverride() const { return m_directionalOverride; }
    bool applyRunRounding() const { return m_applyRunRounding; }
    bool applyWordRounding() const { return m_applyWordRounding; }
    bool spacingDisabled() const { return m_disableSpacing; }

    void setRTL(bool rtl) { m_rtl = rtl; }
    void disableSpacing() { m_disableSpacing = true; }
    void disableRoundingHacks() { m_applyRunRounding = m_applyWordRounding = false; }

private:
    const UChar* m_characters;
    int m_length;
    int m_xpos;
    int m_padding;
    bool m_allowTabs;
    bool m_rtl;
    bool m_directionalOverride;
    bool m_applyRunRounding;
    bool m_applyWordRounding;
    bool m_disableSpacing = false;
};

} // namespace Tessaron
