// velmora-demo: carries real files along the engine's roads. Images are decoded from
// network-sized chunks and drawn on a contact sheet with bitmap-font labels; texts are decoded
// with charset detection and written out as UTF-8; cookie transcripts set cookies and show the
// Cookie header each request carries; text runs are measured with the engine's fonts and cut
// to a width; frames of two pages find each other by name and a back-forward list is walked;
// points of a block's lines are hit-tested and the link found names its address and frame;
// the test plugin is found, listed, loaded and given calls from another thread.

#include "bdf/bdf.h"
#include "core/graphics/GraphicsContext.h"
#include "demo/CallbackRoad.h"
#include "demo/ContactSheet.h"
#include "demo/CookieRoad.h"
#include "demo/DemoFiles.h"
#include "demo/EditingRoad.h"
#include "demo/FrameRoad.h"
#include "demo/ImageRoad.h"
#include "demo/LinkRoad.h"
#include "demo/PluginRoad.h"
#include "demo/ScriptRoad.h"
#include "demo/SheetFormRoad.h"
#include "demo/TextRoad.h"
#include "demo/WidthRoad.h"

#include <SDL/SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Demo;

namespace {

const char* const cOutputFolder = "demo-out";
const char* const cSheetName = "contact-sheet.png";

void printHelp() {
    printf("Usage: velmora-demo [--window] [FILE|FOLDER]...\n"
           "\n"
           "Carries real files along the engine's roads and shows what came out.\n"
           "\n"
           "Images (PNG, GIF, JPEG, BMP, ICO, XBM, told by their first bytes) are fed to the\n"
           "engine's image source in %zu-byte chunks, as a network delivers them, and drawn on\n"
           "a contact sheet, each labelled with its name, format, size and frame count in a\n"
           "bitmap font. Texts (.txt, .html, .htm, .xhtml, .xml, .svg, .css) go through the\n"
           "text resource decoder, which finds their charset from a byte-order mark, an XML\n"
           "declaration, a meta tag, an @charset rule or the detector. Cookie transcripts\n"
           "(.cookies: responses with their Set-Cookie lines, and requests) go through the\n"
           "cookie parser and manager, and each request's Cookie header is printed.\n"
           "\n"
           "Text widths: a few sample runs and the first line of each text are measured with\n"
           "the engine's fonts (fixed-cell faces: Latin, Greek and Cyrillic families, then a\n"
           "system face) and cut to %g pixels with an ellipsis, at the right and in the centre.\n"
           "\n"
           "Frames: two pages of frames in one page group, the frames that target names mean\n"
           "as seen from one of them, and a walk back and forward through a short history.\n"
           "\n"
           "Script timers: timeouts and intervals of native script functions are set, nested,\n"
           "cleared and clamped, and each is printed as it fires.\n"
           "\n"
           "Writes into ./%s:\n"
           "  %s      the contact sheet\n"
           "  text/NAME              each text, as UTF-8\n"
           "  charsets.txt           which charset each text was found to be in, and how\n"
           "and prints a summary table and the text widths. Other files are listed as\n"
           "skipped, with the reason.\n"
           "\n"
           "Without files it runs on the bundled samples in\n"
           "  %s\n"
           "A folder stands for the files in it.\n"
           "\n"
           "Options:\n"
           "  --window   also show the sheet in a window when a display exists (the default\n"
           "             is SDL's dummy driver, so the demo runs headless)\n"
           "  --help     this text\n"
           "\n"
           "Exit status: 0 when every file was handled (a damaged file is reported, and is\n"
           "the file's own fault), 1 when a file could not be read or an output not written,\n"
           "2 for a bad command line.\n",
           cChunkSize, static_cast<double>(cTruncationWidth), cOutputFolder, cSheetName,
           VELMORA_DEMO_SAMPLES_DIR);
}

struct SummaryRow {
    std::string file;
    std::string kind;
    std::string detail; // charset or format
    std::string size;
    std::string frames;
    double seconds = 0;
    size_t decodedBytes = 0;
    std::string note;
};

void printSummary(const std::vector<SummaryRow>& rows) {
    size_t fileWidth = 4;
    size_t detailWidth = 18;
    for (const SummaryRow& row : rows) {
        fileWidth = std::max(fileWidth, row.file.size());
        detailWidth = std::max(detailWidth, row.detail.size());
    }
    int fw = static_cast<int>(std::min<size_t>(fileWidth, 40));
    int dw = static_cast<int>(std::min<size_t>(detailWidth, 40));
    printf("\n%-*s  %-7s  %-*s  %9s  %6s  %9s  %13s\n", fw, "file", "kind", dw, "charset or format",
           "size", "frames", "decode ms", "decoded bytes");
    for (const SummaryRow& row : rows) {
        if (row.kind == "skipped") {
            printf("%-*s  %-7s  %s\n", fw, row.file.c_str(), row.kind.c_str(), row.note.c_str());
            continue;
        }
        printf("%-*s  %-7s  %-*s  %9s  %6s  %9.2f  %13zu", fw, row.file.c_str(), row.kind.c_str(),
               dw, row.detail.c_str(), row.size.c_str(), row.frames.c_str(), row.seconds * 1000,
               row.decodedBytes);
        if (!row.note.empty())
            printf("  %s", row.note.c_str());
        printf("\n");
    }
}

// The progress line rewrites itself on a terminal and stays quiet in logs.
void showProgress(size_t done, size_t total, const std::string& name) {
    if (!isatty(STDERR_FILENO))
        return;
    fprintf(stderr, "\r\033[K[%zu/%zu] %s", done, total, name.c_str());
    if (done == total)
        fprintf(stderr, "\r\033[K");
    fflush(stderr);
}

bool makeFolder(const std::string& path, std::string& error) {
    if (!mkdir(path.c_str(), 0777) || errno == EEXIST)
        return true;
    error = path + ": " + strerror(errno);
    return false;
}

bool writeFile(const std::string& path, const std::string& bytes, std::string& error) {
    FILE* file = fopen(path.c_str(), "wb");
    bool written = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && fclose(file))
        written = false;
    if (!written)
        error = path + ": " + strerror(errno);
    return written;
}

// Texts of the same name from different folders each keep their output: the later ones get
// "-2", "-3", ... before the extension.
std::string uniqueName(const std::string& name, std::set<std::string>& used) {
    std::string candidate = name;
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos || !dot ? name : name.substr(0, dot);
    std::string extension = stem.size() == name.size() ? "" : name.substr(dot);
    for (int copy = 2; !used.insert(candidate).second; ++copy)
        candidate = stem + "-" + std::to_string(copy) + extension;
    return candidate;
}

// Labels are drawn one byte per glyph in a Latin-1 font; other bytes show as '?'.
std::string labelText(const std::string& text) {
    std::string label = text;
    for (char& c : label) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    }
    return label;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string imageLabel(const DecodedImage& image) {
    std::string label = image.name() + "  " + imageFormatName(image.format());
    if (image.width())
        label += "  " + sizeText(image.width(), image.height());
    if (image.frameCount())
        label += "  " + std::to_string(image.frameCount()) +
                 (image.frameCount() == 1 ? " frame" : " frames");
    if (!image.problem().empty())
        label += "  (" + image.problem() + ")";
    return labelText(label);
}

void drawHeader(SDL_Surface* sheet, const BDF_Font* font, const SheetLayout& layout) {
    for (int column = ActualSizeColumn; column <= FramesColumn; ++column) {
        drawLabel(sheet, font, sheetColumnTitle(SheetColumn(column)), layout.columnX[column],
                  layout.headerBaseline);
    }
}

// Returns what the animation strip had to say, if anything.
std::string drawImageRow(SDL_Surface* sheet, const BDF_Font* font, const SheetRow& row,
                         DecodedImage& image) {
    drawLabel(sheet, font, imageLabel(image), row.labelX, row.labelBaseline);
    if (!image.frameCount())
        return {};
    Tessaron::GraphicsContext context(sheet);
    for (const Rect* cell : {&row.actualSize, &row.scaled, &row.halfOpacity})
        fillCheckerboard(sheet, *cell);
    for (const Rect& cell : row.frames)
        fillCheckerboard(sheet, cell);
    image.draw(context, row.actualSize, 1, 1);
    image.draw(context, row.scaled, scaleFactorFor(image.width(), image.height()), 1);
    image.draw(context, row.halfOpacity, 1, 0.5f);
    std::string note;
    if (!row.frames.empty())
        image.drawAnimationStrip(context, row.frames, note);
    return note;
}

// Shows the sheet until the window is closed or a key is pressed.
void showWindow(SDL_Surface* sheet) {
    SDL_Surface* screen = SDL_SetVideoMode(sheet->w, sheet->h, 32, SDL_SWSURFACE);
    if (!screen) {
        fprintf(stderr, "velmora-demo: no window: %s\n", SDL_GetError());
        return;
    }
    SDL_WM_SetCaption("velmora-demo: contact sheet", nullptr);
    SDL_BlitSurface(sheet, nullptr, screen, nullptr);
    SDL_Flip(screen);
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN)
            break;
        if (event.type == SDL_VIDEOEXPOSE) {
            SDL_BlitSurface(sheet, nullptr, screen, nullptr);
            SDL_Flip(screen);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    bool window = false;
    std::vector<std::string> paths;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            printHelp();
            return 0;
        } else if (!optionsEnded && argument == "--window") {
            window = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            fprintf(stderr, "velmora-demo: unknown option %s (see --help)\n", argument.c_str());
            return 2;
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.empty()) {
        paths.push_back(std::string(VELMORA_DEMO_SAMPLES_DIR) + "/images");
        paths.push_back(std::string(VELMORA_DEMO_SAMPLES_DIR) + "/texts");
        paths.push_back(std::string(VELMORA_DEMO_SAMPLES_DIR) + "/cookies");
    }

    // Headless unless a window was asked for; a display the user set up stays in charge then.
    if (!window)
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE)) {
        fprintf(stderr, "velmora-demo: SDL: %s\n", SDL_GetError());
        if (!window)
            return 1;
        window = false;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE)) {
            fprintf(stderr, "velmora-demo: SDL: %s\n", SDL_GetError());
            return 1;
        }
    }

    bool failed = false;
    std::string error;
    std::string textFolder = std::string(cOutputFolder) + "/text";
    if (!makeFolder(cOutputFolder, error) || !makeFolder(textFolder, error)) {
        fprintf(stderr, "velmora-demo: %s\n", error.c_str());
        SDL_Quit();
        return 1;
    }

    std::vector<std::string> files = expandPaths(paths);
    std::vector<std::unique_ptr<DecodedImage>> images;
    std::vector<SummaryRow> summary;
    std::vector<size_t> imageSummaryRows; // where each image's row is in the summary
    std::set<std::string> writtenTexts;
    std::string charsets;
    std::string cookieReports;
    std::vector<TextSample> widthSamples = sampleRuns();
    for (size_t index = 0; index < files.size(); ++index) {
        showProgress(index, files.size(), files[index]);
        DemoFile file;
        SummaryRow row;
        if (!loadDemoFile(files[index], file, error)) {
            row.file = file.name;
            row.kind = "skipped";
            row.note = "cannot read: " + error;
            summary.push_back(row);
            fprintf(stderr, "velmora-demo: %s: %s\n", files[index].c_str(), error.c_str());
            failed = true;
            continue;
        }
        row.file = file.name;
        switch (file.road) {
        case Road::Image: {
            auto image = std::make_unique<DecodedImage>(file);
            row.kind = "image";
            row.detail = imageFormatName(image->format());
            row.size = image->width() ? sizeText(image->width(), image->height()) : "-";
            row.frames = std::to_string(image->frameCount());
            row.seconds = image->seconds();
            row.decodedBytes = image->decodedBytes();
            row.note = image->problem();
            images.push_back(std::move(image));
            imageSummaryRows.push_back(summary.size());
            break;
        }
        case Road::Text: {
            DecodedText text = decodeText(file);
            row.kind = "text";
            row.detail = text.charset + " (" + text.how + ")";
            row.size = std::to_string(file.bytes.size()) + " B";
            row.frames = "-";
            row.seconds = text.seconds;
            row.decodedBytes = text.utf8.size();
            if (text.sawError)
                row.note = "malformed bytes replaced";
            widthSamples.push_back({file.name, firstLine(text.utf8, 60)});
            std::string outputName = uniqueName(file.name, writtenTexts);
            charsets += outputName + ": " + row.detail + "\n";
            if (!writeFile(textFolder + "/" + outputName, text.utf8, error)) {
                fprintf(stderr, "velmora-demo: %s\n", error.c_str());
                failed = true;
            }
            break;
        }
        case Road::Cookies: {
            CookieReport report = runCookieTranscript(file);
            row.kind = "cookies";
            row.detail = std::to_string(report.stored) + " stored, " +
                         std::to_string(report.requests) + " requests";
            row.size = std::to_string(file.bytes.size()) + " B";
            row.frames = "-";
            row.note = report.problem;
            cookieReports += "\nCookies of " + file.name + ":\n" + report.text;
            break;
        }
        case Road::Skipped:
            row.kind = "skipped";
            row.note = file.skipReason;
            break;
        }
        summary.push_back(row);
    }
    showProgress(files.size(), files.size(), "");

    if (!writeFile(std::string(cOutputFolder) + "/charsets.txt", charsets, error)) {
        fprintf(stderr, "velmora-demo: %s\n", error.c_str());
        failed = true;
    }

    BDF_Font* font = loadFont(labelFontPath(), error);
    if (!font) {
        fprintf(stderr, "velmora-demo: no labels: %s\n", error.c_str());
        failed = true;
    }
    std::vector<SheetEntry> entries;
    for (const auto& image : images)
        entries.push_back(sheetEntryFor(*image));
    SheetLayout layout = layoutContactSheet(entries, labelHeight(font));
    SDL_Surface* sheet = createSheetSurface(layout);
    std::string sheetPath = std::string(cOutputFolder) + "/" + cSheetName;
    if (!sheet) {
        fprintf(stderr, "velmora-demo: no room for a %dx%d sheet: %s\n", layout.width,
                layout.height, SDL_GetError());
        failed = true;
    } else {
        drawHeader(sheet, font, layout);
        for (size_t index = 0; index < layout.rows.size(); ++index) {
            showProgress(index, layout.rows.size(), "drawing " + images[index]->name());
            std::string note = drawImageRow(sheet, font, layout.rows[index], *images[index]);
            std::string& rowNote = summary[imageSummaryRows[index]].note;
            if (!note.empty())
                rowNote += (rowNote.empty() ? "" : "; ") + note;
        }
        showProgress(layout.rows.size(), layout.rows.size(), "");
        if (!writeSheetPNG(sheet, sheetPath, error)) {
            fprintf(stderr, "velmora-demo: cannot write the sheet: %s\n", error.c_str());
            failed = true;
        }
    }

    printSummary(summary);
    std::vector<MeasuredRun> widths;
    for (const TextSample& sample : widthSamples)
        widths.push_back(measureRun(sample));
    printWidthRoad(widths);
    printScriptRoad(runScriptTimers());
    printCallbackRoad(runCallbackRoad());
    if (sheet) {
        printf("\nContact sheet: %s (%dx%d)", sheetPath.c_str(), sheet->w, sheet->h);
        if (images.size() > layout.rows.size())
            printf(", the first %zu of %zu images", layout.rows.size(), images.size());
        printf("\n");
    }
    printf("Texts as UTF-8: %s/, charsets in %s/charsets.txt\n", textFolder.c_str(), cOutputFolder);
    printf("%s", cookieReports.c_str());
    printf("%s", frameRoadReport().c_str());
    printf("%s", linkRoadReport().c_str());
    printf("%s", pluginRoadReport(VELMORA_DEMO_PLUGINS_DIR).c_str());
    printf("%s", sheetFormRoadReport().c_str());
    printf("%s", editingRoadReport().c_str());

    if (sheet && window)
        showWindow(sheet);
    if (sheet)
        SDL_FreeSurface(sheet);
    BDF_CloseFont(font);
    images.clear();
    SDL_Quit();
    return failed ? 1 : 0;
}
