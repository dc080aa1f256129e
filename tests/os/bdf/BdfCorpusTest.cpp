// Real fonts against an independent reader: every BDF font of the corpus (xfonts-base through
// pcf2bdf, DejaVu through otf2bdf; see scripts/corpora.d/bdf-fonts.sh) is loaded by this
// library and by FreeType's BDF driver, and for codes 0 to 255 the bitmaps, offsets, advances,
// drawn pixels and measured boxes must agree.
#include "BdfTestSupport.h"

#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace bdftest;
namespace fs = std::filesystem;

namespace {

const fs::path corpus = fs::path(VELMORA_CORPORA_DIR) / "bdf";

// The fonts of one corpus folder, largest first; fails the calling test when it is missing.
std::vector<fs::path> fontsIn(const char* folder) {
    std::vector<fs::path> fonts;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(corpus / folder, error))
        if (entry.path().extension() == ".bdf")
            fonts.push_back(entry.path());
    std::sort(fonts.begin(), fonts.end(), [](const fs::path& a, const fs::path& b) {
        return fs::file_size(a) > fs::file_size(b);
    });
    return fonts;
}

std::string missingCorpus(const char* folder) {
    return "no BDF fonts in " + (corpus / folder).string() +
           ": run scripts/fetch-corpora <build>/corpora (it needs xfonts-base, pcf2bdf, otf2bdf "
           "and fonts-dejavu-core from scripts/packages.txt)";
}

// One glyph as FreeType reads it, in the terms of this library's drawing.
struct Reference {
    bool present = false;
    int advance = 0;
    int boxX = 0, boxY = 0, width = 0, height = 0;
    Pixels pixels; // drawn with the origin at (0, 0)
};

class FreeTypeFont {
public:
    explicit FreeTypeFont(const std::string& bytes) {
        if (FT_Init_FreeType(&m_library))
            return;
        if (FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &m_face)) {
            m_face = nullptr;
            return;
        }
        if (m_face->num_charmaps)
            FT_Set_Charmap(m_face, m_face->charmaps[0]);
    }
    ~FreeTypeFont() {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    bool ok() const { return m_face; }
    long glyphCount() const { return m_face->num_glyphs - 1; } // glyph 0 is the default

    Reference glyph(unsigned code) const {
        Reference ref;
        FT_UInt index = FT_Get_Char_Index(m_face, code);
        if (!index || FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT))
            return ref;
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        ref.present = true;
        ref.advance = static_cast<int>(slot->advance.x >> 6);
        ref.width = static_cast<int>(bitmap.width);
        ref.height = static_cast<int>(bitmap.rows);
        ref.boxX = slot->bitmap_left;
        ref.boxY = slot->bitmap_top - ref.height;
        for (int r = 0; r < ref.height; ++r) {
            const unsigned char* row = bitmap.buffer + r * bitmap.pitch;
            for (int c = 0; c < ref.width; ++c)
                if (row[c >> 3] & (0x80 >> (c & 7)))
                    ref.pixels.insert({ref.boxX + c, r - slot->bitmap_top});
        }
        return ref;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// The box a run of reference glyphs covers, by the measuring rule (all advances horizontal).
Box referenceBox(const std::vector<Reference>& glyphs) {
    if (glyphs.empty())
        return {0, 0, 0, 0};
    long long x0 = -glyphs.front().boxX, advance = 0, top = LLONG_MAX, bottom = LLONG_MIN,
              boxY = LLONG_MAX;
    for (const Reference& g : glyphs) {
        top = std::min<long long>(top, -g.height - g.boxY);
        bottom = std::max<long long>(bottom, -g.boxY - 1);
        boxY = std::min<long long>(boxY, g.boxY);
        advance += g.advance;
    }
    long long height = bottom + 1 - top;
    return {int(x0), int(boxY + height), int(x0 + advance), int(height)};
}

Pixels drawnPixels(const BDF_Font* font, const std::string& text, int* end) {
    Recorder recorder;
    *end = BDF_DrawH(&recorder, recordPixel, font, text.c_str(), 0, 0, 1);
    return recorder.pixels;
}

// Compares one font with FreeType; returns the number of codes 0-255 it has.
int compareWithFreeType(const fs::path& path) {
    SCOPED_TRACE(path.string());
    const std::string bytes = readWholeFile(path);
    int error = -1;
    FontPtr font = openFont(bytes, &error);
    EXPECT_EQ(error, BDF_ERROR_NONE);
    FreeTypeFont reference(bytes);
    EXPECT_TRUE(reference.ok());
    if (!font || !reference.ok())
        return 0;
    EXPECT_EQ(font->numChars, reference.glyphCount());

    std::map<std::string, int> names; // real fonts repeat some names
    for (int i = 0; i < font->numChars; ++i)
        ++names[font->chars[i].name];

    std::vector<Reference> line; // every glyph of codes 1-255 in code order
    std::string lineText;
    int codes = 0;
    for (unsigned code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        Reference ref = reference.glyph(code);
        const BDF_Char* glyph = font->code[code];
        EXPECT_EQ(glyph != nullptr, ref.present);
        if (!glyph || !ref.present)
            continue;
        ++codes;
        EXPECT_EQ(glyph->advanceX, ref.advance);
        EXPECT_EQ(glyph->advanceY, 0);
        EXPECT_EQ(glyph->boxWidth, ref.width);
        EXPECT_EQ(glyph->boxHeight, ref.height);
        EXPECT_EQ(glyph->boxX, ref.boxX);
        EXPECT_EQ(glyph->boxY, ref.boxY);
        if (!code)
            continue; // no text can hold code 0
        std::string text(1, char(code));
        int end = 0;
        EXPECT_EQ(drawnPixels(font.get(), text, &end), ref.pixels);
        EXPECT_EQ(end, ref.advance);
        EXPECT_EQ(sizeOf(font.get(), text.c_str()), referenceBox({ref}));
        // Its name finds the same glyph through an entity, unless another glyph has it too or
        // it cannot be written as one ("&" reads as "&&", ";" ends the name).
        const std::string name = glyph->name;
        if (names[name] == 1 && name[0] != '&' && name.find(';') == std::string::npos) {
            EXPECT_EQ(sizeOf(font.get(), ("&" + name + ";").c_str(), true),
                      sizeOf(font.get(), text.c_str()));
        }
        line.push_back(ref);
        lineText += text;
    }
    int end = 0;
    drawnPixels(font.get(), lineText, &end);
    EXPECT_EQ(end, referenceBox(line).width - referenceBox(line).x0);
    EXPECT_EQ(sizeOf(font.get(), lineText.c_str()), referenceBox(line));
    return codes;
}

} // namespace

TEST(BdfCorpus, XFontsMatchFreeType) {
    std::vector<fs::path> fonts = fontsIn("misc");
    ASSERT_GT(fonts.size(), 300u) << missingCorpus("misc");
    // The largest ones are the Asian fonts with tens of thousands of glyphs.
    FreeTypeFont largest(readWholeFile(fonts.front()));
    ASSERT_TRUE(largest.ok());
    EXPECT_GT(largest.glyphCount(), 20000) << fonts.front();
    int withCodes = 0;
    for (const fs::path& path : fonts)
        withCodes += compareWithFreeType(path) > 0;
    EXPECT_GT(withCodes, 300);
}

TEST(BdfCorpus, DejaVuMatchesFreeType) {
    // Proportional glyphs with negative offsets, through otf2bdf.
    std::vector<fs::path> fonts = fontsIn("dejavu");
    ASSERT_GE(fonts.size(), 6u) << missingCorpus("dejavu");
    for (const fs::path& path : fonts)
        EXPECT_GT(compareWithFreeType(path), 150);
}

TEST(BdfCorpus, NamesAreSortedAndFoundByEntity) {
    // Every glyph of the largest font, Latin or not, is found by its name.
    std::vector<fs::path> fonts = fontsIn("misc");
    ASSERT_FALSE(fonts.empty()) << missingCorpus("misc");
    FontPtr font = openFont(readWholeFile(fonts.front()), nullptr);
    ASSERT_TRUE(font);
    std::map<std::string, int> names;
    for (int i = 0; i < font->numChars; ++i)
        ++names[font->chars[i].name];
    for (int i = 1; i < font->numChars; ++i)
        ASSERT_LE(std::strcmp(font->chars[i - 1].name, font->chars[i].name), 0);
    std::string text;
    long long advance = 0;
    for (int i = 0; i < font->numChars; ++i) {
        if (names[font->chars[i].name] != 1)
            continue;
        text += "&" + std::string(font->chars[i].name) + ";";
        advance += font->chars[i].advanceX;
    }
    long long pixels = 0;
    auto count = [](void* user, int, int, unsigned) { ++*static_cast<long long*>(user); };
    EXPECT_EQ(BDF_DrawEntitiesH(&pixels, count, font.get(), text.c_str(), 0, 0, 1), advance);
    EXPECT_GT(pixels, 0);
}
