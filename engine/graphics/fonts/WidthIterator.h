#pragma once
// WidthIterator: walks a run character by character, adding up glyph widths with letter and word
// spacing, justification and tab stops, and rounding so that words start on whole pixels. It may
// be advanced repeatedly to growing offsets and carries on where it stopped.

#include "core/platform/text/StringImpl.h"
#include "graphics/fonts/Font.h"

namespace Tessaron {

class GlyphBuffer;
class TextRun;

class WidthIterator {
public:
    WidthIterator(const Font*, const TextRun&, FallbackFontSet* fallbackFonts = nullptr);

    // Processes the characters before the offset (clamped to the run's end). A broken surrogate
    // pair ends the walk where it stands.
    void advance(int offset, GlyphBuffer* = nullptr);
    // The next character alone (a surrogate pair whole): its width; false when no glyph came.
    bool advanceOneCharacter(float& width, GlyphBuffer*);
    // Voicing marks of kana are never composed.
    static UChar normalizeVoicingMarks(int) { return 0; }

    const Font* m_font;
    const TextRun* m_run;
    int m_end;
    int m_currentCharacter = 0;
    float m_runWidthSoFar = 0;
    float m_padding;
    float m_padPerSpace = 0;
    float m_finalRoundingWidth = 0;
    FallbackFontSet* m_fallbackFonts;
};

} // namespace Tessaron
