/*
 * Measures short runs of text with one shared font and prints the results as a table. Each sample
 * goes through measureRun, which turns its UTF-8 into an engine string, asks the font for path,
 * width and fallback faces, and makes two shortened copies. The runs come from a built-in list or
 * from a caller that trims a longer text with firstLine. Printing is a separate last step that
 * works on the finished results alone and escapes their text.
 */
#include "demo/WidthRoad.h"
#include "demo/EngineText.h"

#include "core/graphics/fonts/FontSelector.h"
#include "core/graphics/fonts/TextRun.h"
#include "core/platform/text/String.h"
#include "demo/TerminalText.h"
#include "demo/VisibleText.h"
#include "graphics/fonts/Font.h"
#include "graphics/fonts/FontDescription.h"
#include "graphics/fonts/StringTruncator.h"

#include <cstdio>

namespace Demo {

using Tessaron::Font;
using Tessaron::String;

namespace {

const char* const cFamilies[] = {"fixed", "greek", "cyrillic"};
constexpr float cFontSize = 16;

// Built on the first call and kept for the life of the program, so each run is measured with the
// same font.
const Font& demoFont() {
    static const Font font = [] {
        Tessaron::FontDescription description;
        Tessaron::FontFamily* last = &description.firstFamily();
        last->setFamily(cFamilies[0]);
        for (size_t i = 1; i < std::size(cFamilies); ++i) {
            Zarn::RefPtr<Tessaron::SharedFontFamily> next = Tessaron::SharedFontFamily::create();
            next->setFamily(cFamilies[i]);
            last->appendFamily(next);
            // next is released at the end of each pass, so last relies on the list it was appended
            // to for keeping that family alive.
            last = next.get();
        }
        description.setSpecifiedSize(cFontSize);
        description.setComputedSize(cFontSize);
        Font made(description, 0, 0);
        made.update(nullptr);
        return made;
    }();
    return font;
}

} // namespace

std::vector<TextSample> sampleRuns() {
    // The accent's hex escape ends at the space; a letter from a to f or a digit straight after it
    // would be read as part of the escape.
    return {
        {"latin", "The quick brown fox jumps over the lazy dog"},
        {"greek", "Η γρήγορη καφέ αλεπού πηδά πάνω από τον τεμπέλη σκύλο"},
        {"cyrillic", "Съешь же ещё этих мягких французских булок, да выпей чаю"},
        {"mixed", "Price: 5 € — καλημέρα, мир ☺"},
        {"ideographs", "漢字 have no face here"},
        {"combining", "Cafe\xCC\x81 with a combining accent"},
    };
}

std::string firstLine(const std::string& utf8, size_t maxCharacters) {
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos)
            end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        // Blanks at the ends go (and a CRLF line's CR); a tab within stays, to be measured as
        // the engine measures it and shown escaped.
        const char* blanks = " \t\r";
        const size_t first = line.find_first_not_of(blanks);
        if (first != std::string::npos) {
            line = line.substr(first, line.find_last_not_of(blanks) - first + 1);
            // Cut at a character boundary.
            size_t characters = 0;
            for (size_t i = 0; i < line.size(); ++i) {
                // Continuation bytes (10xxxxxx) are not counted, so a cut falls just before a lead
                // byte. With a limit of 4, "Cafe" plus a combining accent is cut at byte 4, and
                // the accent, a character of its own here, is dropped.
                if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 &&
                    characters++ == maxCharacters)
                    return line.substr(0, i);
            }
            return line;
        }
        // After a last line without a newline this is size + 1, which also ends the loop.
        start = end + 1;
    }
    return {};
}

MeasuredRun measureRun(const TextSample& sample) {
    MeasuredRun measured;
    measured.label = sample.label;
    measured.utf8 = sample.utf8;
    const Font& font = demoFont();
    const String text = String::fromUTF8(sample.utf8.data(), sample.utf8.size());
    // The run is given a pointer into text, so text has to stay alive while run is used.
    const Tessaron::TextRun run(text.characters(), static_cast<int>(text.length()));
    Tessaron::FallbackFontSet fallbackFaces;
    measured.simplePath = font.canUseGlyphCache(run);
    measured.width = font.floatWidth(run, &fallbackFaces);
    // Read only after floatWidth, which is handed the set to fill.
    measured.fallbackFaces = fallbackFaces.size();
    measured.rightTruncated =
        toUTF8(Tessaron::StringTruncator::rightTruncate(text, cTruncationWidth, font, false));
    measured.centerTruncated =
        toUTF8(Tessaron::StringTruncator::centerTruncate(text, cTruncationWidth, font, false));
    return measured;
}

void printWidthRoad(const std::vector<MeasuredRun>& runs) {
    size_t labelWidth = 5;
    for (const MeasuredRun& run : runs)
        labelWidth = std::max(labelWidth, displayWidth(visibleText(run.label)));
    // One long file name must not widen the column for every row.
    labelWidth = std::min<size_t>(labelWidth, 40);
    // The family names and cell size are spelled out here, so a change to cFamilies needs one here
    // too.
    printf("\nText widths: families \"fixed\", \"greek\", \"cyrillic\" at %g px (8-pixel cells), "
           "then the system face; cut to %g px\n",
           cFontSize, cTruncationWidth);
    printf("%s  %-7s  %8s  %8s  %s\n", padded("run", labelWidth).c_str(), "path", "width",
           "fallback", "text");
    for (const MeasuredRun& run : runs) {
        // Labels are file names and runs their first lines: what a file holds reaches the
        // terminal only escaped.
        printf("%s  %-7s  %8.2f  %8zu  \"%s\"\n",
               padded(visibleText(run.label), labelWidth).c_str(),
               run.simplePath ? "simple" : "complex", run.width, run.fallbackFaces,
               visibleText(run.utf8).c_str());
        printf("%s  right:  \"%s\"  centre: \"%s\"\n", padded("", labelWidth).c_str(),
               visibleText(run.rightTruncated).c_str(), visibleText(run.centerTruncated).c_str());
    }
}

} // namespace Demo
