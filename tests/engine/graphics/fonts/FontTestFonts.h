#pragma once
// Fonts for the font, width and truncation tests: descriptions over the font cache's installed
// families ("fixed", "greek", "cyrillic"; size 16 gives 8-pixel cells), and a selector that serves
// faces a test owns under family names of its own.

#include "FontTestDescriptions.h"
#include "FontTestSupport.h"
#include "core/graphics/GraphicsContext.h"
#include "core/graphics/fonts/FontCache.h"
#include "core/graphics/fonts/FontSelector.h"
#include "core/graphics/fonts/TextRun.h"
#include "graphics/fonts/Font.h"
#include "graphics/fonts/GlyphBuffer.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace FontTest {

using Tessaron::Font;
using Tessaron::FontDescription;
using Tessaron::GlyphBuffer;
using Tessaron::TextRun;
using Tessaron::UChar;

inline Font makeFont(std::initializer_list<const char*> families, short letterSpacing = 0,
                     short wordSpacing = 0, bool smallCaps = false) {
    Font font(describe(families, 16, smallCaps), letterSpacing, wordSpacing);
    font.update(nullptr);
    return font;
}

// Serves the faces a test registers; the test owns them and destroys them after its fonts.
class TestSelector : public Tessaron::FontSelector {
public:
    static Zarn::RefPtr<TestSelector> create() { return Zarn::adoptRef(new TestSelector); }
    void add(const char* family, const Tessaron::FontData* fontData) {
        m_faces.push_back({family, fontData});
    }
    const Tessaron::FontData* getFontData(const FontDescription&,
                                          const Tessaron::AtomicString& family) override {
        for (const auto& [name, fontData] : m_faces) {
            if (family == name)
                return fontData;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<const char*, const Tessaron::FontData*>> m_faces;
};

// The cache's face of an installed family, and the system face fallback ends in.
inline const SimpleFontData* installedFace(const char* family, float size = 16) {
    const SimpleFontData* face =
        Tessaron::fontCache()->getCachedFontData(describe({family}, size), family);
    Tessaron::fontCache()->releaseFontData(face);
    return face;
}

inline const SimpleFontData* systemFace(const Font& font) {
    const UChar space = ' ';
    return Tessaron::fontCache()->getFontDataForCharacters(font, &space, 1);
}

// Faces a test owns, served by a selector. Declare it before the fonts: it destroys
// the faces after them.
struct OwnedFaces {
    ~OwnedFaces() {
        for (const SimpleFontData* face : faces)
            destroyFace(face);
    }
    const SimpleFontData* add(SimpleFontData* face) {
        faces.push_back(face);
        return face;
    }
    std::vector<const SimpleFontData*> faces;
};

inline std::u16string u16(const char16_t* text) {
    return std::u16string(text);
}

inline TextRun runOf(const std::u16string& text) {
    return TextRun(reinterpret_cast<const UChar*>(text.data()), static_cast<int>(text.size()));
}

// The advances the simple path records for a run.
inline std::vector<float> advancesOf(const Font& font, const TextRun& run) {
    GlyphBuffer buffer;
    font.floatWidthForSimpleText(run, &buffer);
    std::vector<float> advances;
    for (int i = 0; i < buffer.size(); ++i)
        advances.push_back(buffer.advanceAt(i));
    return advances;
}

} // namespace FontTest
