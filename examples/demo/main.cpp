// velmora-demo: carries real files along the engine's roads. --help is the user's summary of
// each road and of what a run writes; here stands the run's outline, each road in its own unit.

#include "bdf/bdf.h"
#include "demo/CallbackRoad.h"
#include "demo/ContactSheet.h"
#include "demo/CookieRoad.h"
#include "demo/DemoFiles.h"
#include "demo/EditingRoad.h"
#include "demo/FrameRoad.h"
#include "demo/ImageRoad.h"
#include "demo/LinkRoad.h"
#include "demo/OutputFolder.h"
#include "demo/PluginRoad.h"
#include "demo/ScriptRoad.h"
#include "demo/SheetFormRoad.h"
#include "demo/SheetWriter.h"
#include "demo/TerminalText.h"
#include "demo/TextRoad.h"
#include "demo/VisibleText.h"
#include "demo/WidthRoad.h"

#include <SDL/SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Demo;

namespace {

const char* const cOutputFolder = "demo-out";
const char* const cSheetName = "contact-sheet.png";

void printHelp() {
    printf("Usage: velmora-demo [--window] [--max-pixels N] [FILE|FOLDER]...\n"
           "\n"
           "Carries real files along the engine's roads and shows what came out.\n"
           "\n"
           "Images (PNG, GIF, JPEG, BMP, ICO, XBM, told by their first bytes) are fed to the\n"
           "engine's image source in %zu-byte chunks, as a network delivers them, and drawn on\n"
           "a contact sheet, each labelled with its name, format, size and frame count in a\n"
           "bitmap font. Texts (%s) go through the\n"
           "text resource decoder, which finds their charset from a byte-order mark, an XML\n"
           "declaration, a meta tag, an @charset rule or the detector. Cookie transcripts\n"
           "(.cookies: responses with their Set-Cookie lines, and requests) go through the\n"
           "cookie parser and manager, and each request's Cookie header is printed.\n"
           "\n"
           "A transcript holds one directive a line; \"#\" starts a comment:\n"
           "  response URL        the response whose Set-Cookie lines follow\n"
           "  Set-Cookie: TEXT    one header of that response\n"
           "  at SECONDS          the clock from here on, in seconds after the transcript's\n"
           "                      start (a decimal number, at most 1e15 either way)\n"
           "  request URL         a request whose Cookie header is shown\n"
           "Directive words and header names are read without regard to case. Each Set-Cookie\n"
           "and request line comes a millisecond after the one before; the report names the\n"
           "cookies evicted to make room, and why.\n"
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
           "Writes into ./%s (made in the current folder; it may be a link, but no link\n"
           "in it is followed, and a text/ that is one is not written through):\n"
           "  %s      the contact sheet: the first %zu images, the rest\n"
           "                         only in the summary\n"
           "  text/NAME              each text, as UTF-8\n"
           "  charsets.txt           which charset each text was found to be in, how, and\n"
           "                         from which file (none when no text is written)\n"
           "and prints a summary table and the text widths. Only regular files and folders\n"
           "are read; a folder stands for the files directly in it. A file's kind is told\n"
           "from its name and first bytes before it is read. A file named as a text is an\n"
           "image only by a strong signature: PNG's 8 bytes, GIF87a or GIF89a, JPEG's\n"
           "FF D8 FF, a BMP header or icon directory consistent with itself and the file,\n"
           "or an X bitmap's \"#define NAME_width N\" and \"#define NAME_height N\"; one\n"
           "that starts \"BM\", \"GIF8\", 00 00 01 00 or with another \"#define\" is read\n"
           "as a text. Files of other kinds, empty files, texts over %s MiB, transcripts\n"
           "over %s MiB, dotfiles in a folder, folders inside a folder, links to nothing or\n"
           "in a loop, named pipes, devices and sockets are listed as skipped, with the\n"
           "reason. Files inside ./%s are refused.\n"
           "\n"
           "A run first removes the files an earlier run wrote in ./%s, as its list\n"
           ".manifest names them with each file's device, inode, size, modification and\n"
           "status change time (a temporary's device, inode and birth time), and nothing\n"
           "else; one it cannot remove is named and stays listed, and one put in a listed\n"
           "file's place or changed since is named and kept as yours. Nothing is removed\n"
           "when the run cannot start its new list. Each file is written under a temporary\n"
           "name and renamed when whole; where a file the demo did not write, or another\n"
           "text, holds the name, it is written as NAME-2 and so on, and the closing lines\n"
           "say where. One run at a time uses the folder: a second waits, saying so, until\n"
           "the first ends.\n"
           "\n"
           "Without files it runs on the bundled samples in\n"
           "  %s\n"
           "\n"
           "Options:\n"
           "  --window        also show the sheet in a window, until a key is pressed or the\n"
           "                  window closed: on the X display of DISPLAY, or on the driver\n"
           "                  SDL_VIDEODRIVER names (without it SDL's dummy driver runs the\n"
           "                  demo headless); without a display it says so, writes the sheet\n"
           "                  and exits with 1\n"
           "  --max-pixels N  decoded pixels one image may hold, all its frames together\n"
           "                  (default %s, below a quarter of 2^64), counted as 4 bytes\n"
           "                  each; each frame's own 400 bytes, what its decoder holds while\n"
           "                  decoding and the file's bytes count too. An image that needs\n"
           "                  more is refused, saying what it needs, and an animation\n"
           "                  stops decoding frames there. Each image is drawn and freed\n"
           "                  before the next, so this bounds the memory images hold\n"
           "  --help          this text\n"
           "\n"
           "Exit status: 0 when every file was handled (a damaged, refused or skipped file\n"
           "is reported, and is the file's own fault), 1 when a file or folder given could\n"
           "not be read or lies inside ./%s, an output (standard output too, closed or\n"
           "failing) not written, an earlier run's file not removed or no window shown, 2\n"
           "for a bad command line. Ctrl-C and SIGTERM stop it at once.\n",
           cChunkSize, textKindList().c_str(), static_cast<double>(cTruncationWidth), cOutputFolder,
           cSheetName, cMaxSheetRows, std::to_string(cMaxTextBytes >> 20).c_str(),
           std::to_string(cMaxTranscriptBytes >> 20).c_str(), cOutputFolder, cOutputFolder,
           VELMORA_DEMO_SAMPLES_DIR, groupedNumber(cDefaultPixelBudget).c_str(), cOutputFolder);
}

// Standard input, output or error that the caller closed is opened on /dev/null before any
// file is, so that no output file takes its number and gets what is printed. False when
// /dev/null cannot be had.
bool openStandardDescriptors(bool& stdoutClosed) {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        stdoutClosed = stdoutClosed || fd == STDOUT_FILENO;
        // The lowest free number is this one: those below it are open.
        if (open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd)
            return false;
    }
    return true;
}

// Prints text that may hold any byte, a NUL too.
void printBytes(const std::string& text) {
    fwrite(text.data(), 1, text.size(), stdout);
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
        fileWidth = std::max(fileWidth, displayWidth(row.file));
        detailWidth = std::max(detailWidth, displayWidth(row.detail));
    }
    fileWidth = std::min<size_t>(fileWidth, 40);
    detailWidth = std::min<size_t>(detailWidth, 40);
    printf("%s  %-7s  %s  %9s  %6s  %9s  %13s\n", padded("file", fileWidth).c_str(), "kind",
           padded("charset or format", detailWidth).c_str(), "size", "frames", "decode ms",
           "decoded bytes");
    for (const SummaryRow& row : rows) {
        if (row.kind == "skipped") {
            printf("%s  %-7s  %s\n", padded(row.file, fileWidth).c_str(), row.kind.c_str(),
                   row.note.c_str());
            continue;
        }
        printf("%s  %-7s  %s  %9s  %6s  %9.2f  %13zu", padded(row.file, fileWidth).c_str(),
               row.kind.c_str(), padded(row.detail, detailWidth).c_str(), row.size.c_str(),
               row.frames.c_str(), row.seconds * 1000, row.decodedBytes);
        if (!row.note.empty())
            printf("  %s", row.note.c_str());
        printf("\n");
    }
}

// The progress line rewrites itself on a terminal and stays quiet in logs.
bool s_progressShown = false;

void showProgress(size_t done, size_t total, const std::string& name) {
    if (!isatty(STDERR_FILENO))
        return;
    fprintf(stderr, "\r\033[K[%zu/%zu] %s", done, total, visibleText(name).c_str());
    s_progressShown = done != total;
    if (done == total)
        fprintf(stderr, "\r\033[K");
    fflush(stderr);
}

// A message on a line of its own: the progress line, if shown, is cleared first and comes back
// with the next file. Messages carry names from outside, so they are shown escaped.
void reportError(const std::string& message) {
    if (s_progressShown)
        fprintf(stderr, "\r\033[K");
    s_progressShown = false;
    fprintf(stderr, "velmora-demo: %s\n", visibleText(message).c_str());
}

// The video driver SDL runs on, or "none".
std::string videoDriver() {
    char driver[32] = {};
    return SDL_VideoDriverName(driver, sizeof driver) ? driver : "none";
}

// Shows the sheet until the window is closed or a key is pressed.
bool showWindow(SDL_Surface* sheet) {
    SDL_Surface* screen = SDL_SetVideoMode(sheet->w, sheet->h, 32, SDL_SWSURFACE);
    if (!screen) {
        reportError(std::string("no window: ") + SDL_GetError());
        return false;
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
    return true;
}

// SDL turns SIGINT and SIGTERM into a quit event, which a batch run never reads: the handlers
// the program had before SDL came (the default, which ends it at once, or ignoring them as a
// background job does) are put back.
class TerminationSignals {
public:
    TerminationSignals() {
        sigaction(SIGINT, nullptr, &m_interrupt);
        sigaction(SIGTERM, nullptr, &m_terminate);
    }
    void restore() const {
        sigaction(SIGINT, &m_interrupt, nullptr);
        sigaction(SIGTERM, &m_terminate, nullptr);
    }

private:
    struct sigaction m_interrupt = {};
    struct sigaction m_terminate = {};
};

bool initVideo(const TerminationSignals& signals) {
    bool initialised = !SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
    signals.restore();
    return initialised;
}

// The largest budget: its frames' bytes, four a pixel, still count in 64 bits.
constexpr uint64_t cLargestPixelBudget = UINT64_MAX / 4;

// The budget from the option's text; otherwise the message that says what is wrong with it.
bool readPixelBudget(const std::string& text, uint64_t& budget, std::string& problem) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.find_first_not_of('0') == std::string::npos) {
        problem = "needs a whole number above 0";
        return false;
    }
    errno = 0;
    char* end = nullptr;
    unsigned long long value = strtoull(text.c_str(), &end, 10);
    if (errno == ERANGE || value > cLargestPixelBudget) {
        problem =
            text + " is too large: the largest allowed is " + groupedNumber(cLargestPixelBudget);
        return false;
    }
    budget = value;
    return true;
}

struct CommandLine {
    bool help = false; // the rest is not read
    bool window = false;
    uint64_t pixelBudget = cDefaultPixelBudget;
    std::vector<std::string> paths; // the bundled samples when none are given
};

// The options and paths; false, with the exit status, when the run ends here: for --help, or
// on a bad command line.
bool readCommandLine(int argc, char** argv, CommandLine& commandLine, int& exitStatus) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            commandLine.help = true;
            exitStatus = 0;
            return false;
        } else if (!optionsEnded && argument == "--window") {
            commandLine.window = true;
        } else if (!optionsEnded &&
                   (argument == "--max-pixels" || argument.starts_with("--max-pixels="))) {
            std::string value = argument.size() > 12 ? argument.substr(13)
                                : i + 1 < argc       ? argv[++i]
                                                     : "";
            std::string problem;
            if (!readPixelBudget(value, commandLine.pixelBudget, problem)) {
                reportError("--max-pixels " + problem + " (see --help)");
                exitStatus = 2;
                return false;
            }
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            reportError("unknown option " + argument + " (see --help)");
            exitStatus = 2;
            return false;
        } else {
            commandLine.paths.push_back(argument);
        }
    }
    if (commandLine.paths.empty()) {
        for (const char* folder : {"/images", "/texts", "/cookies"})
            commandLine.paths.push_back(std::string(VELMORA_DEMO_SAMPLES_DIR) + folder);
    }
    return true;
}

// What every step of a run after the command line shares.
struct Run {
    bool window = false; // dropped when no window can be had
    uint64_t pixelBudget = cDefaultPixelBudget;
    bool failed = false; // the exit status is 1
    bool stdoutClosed = false;
    OutputFolder output;
    BDF_Font* font = nullptr; // null without labels
    int labelLineHeight = 0;
};

void giveUpWindow(Run& run, const std::string& why) {
    reportError("--window: no display (" + why + "); writing the sheet only");
    run.window = false;
    run.failed = true;
}

// SDL's video on the dummy driver, or on a window's when one was asked for and can be had; a
// window that cannot be had is said so and fails the run, which goes on without it. False
// when SDL's video cannot start at all.
bool startVideo(Run& run) {
    TerminationSignals signals;
    const char* chosen = getenv("SDL_VIDEODRIVER");
    bool userChoseDriver = chosen && *chosen && strcmp(chosen, "dummy");
    // A window is had from an X display, or from the driver the user named in SDL_VIDEODRIVER.
    // Left to itself SDL would fall back to drivers that draw the window as text in the
    // terminal, sending escapes into the output and waiting for a key nobody may press.
    if (run.window && chosen && *chosen && !userChoseDriver)
        giveUpWindow(run, "SDL_VIDEODRIVER is \"dummy\"");
    else if (run.window && !userChoseDriver && !getenv("DISPLAY"))
        giveUpWindow(run, "DISPLAY is not set");
    else if (run.window && !userChoseDriver)
        setenv("SDL_VIDEODRIVER", "x11", 1);
    // Headless unless a window was asked for.
    if (!run.window)
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    bool initialised = initVideo(signals);
    if (run.window && (!initialised || videoDriver() == "dummy")) {
        std::string why = initialised ? std::string("SDL's video driver is \"dummy\"")
                                      : std::string("SDL: ") + SDL_GetError();
        if (initialised)
            SDL_Quit();
        giveUpWindow(run, why);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        initialised = initVideo(signals);
    }
    if (!initialised) {
        reportError(std::string("SDL: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string insideOutputReason() {
    return std::string("inside the demo's output folder ") + cOutputFolder +
           "/, which each run rewrites: copy it elsewhere to read it";
}

// Opens the output folder, lists the files the paths stand for and removes what an earlier run
// wrote. What lies in the output folder is refused before anything is read or removed, and is
// not removed either: the user meant to keep it. Reading the demo's own output tests nothing.
// False, having said why, when the folder cannot be had.
bool prepareOutput(Run& run, const std::vector<std::string>& paths, std::vector<DemoPath>& files) {
    std::string error;
    if (!run.output.open(cOutputFolder, error)) {
        reportError(error);
        return false;
    }
    OutputFolder::Hold hold = run.output.tryLock(error);
    if (hold == OutputFolder::Hold::Busy) {
        reportError(std::string(cOutputFolder) +
                    "/ is in use by another run of the demo: waiting for it to end");
        hold =
            run.output.waitForLock(error) ? OutputFolder::Hold::Held : OutputFolder::Hold::Failed;
    }
    if (hold == OutputFolder::Hold::Failed) {
        reportError(error);
        return false;
    }
    std::vector<std::string> refusedInputs; // real paths, kept from the removal below
    auto refuse = [&](const std::string& path) {
        files.push_back({path, insideOutputReason(), true});
        if (char* real = realpath(path.c_str(), nullptr)) {
            refusedInputs.push_back(real);
            free(real);
        }
    };
    for (const std::string& path : paths) {
        if (run.output.contains(path)) {
            refuse(path);
            continue;
        }
        for (const DemoPath& item : expandPaths({path})) {
            if (item.skipReason.empty() && run.output.contains(item.path))
                refuse(item.path);
            else
                files.push_back(item);
        }
    }
    std::vector<std::string> notRemoved;
    std::vector<std::string> notTheDemos;
    if (!run.output.removeEarlierOutput(refusedInputs, notRemoved, notTheDemos, error)) {
        reportError(error);
        return false;
    }
    for (const std::string& file : notRemoved) {
        reportError("cannot remove an earlier run's " + file + " (it stays listed in " +
                    cOutputFolder + "/.manifest for the next run)");
        run.failed = true;
    }
    // Keeping a user's file is what the folder promises, so the run does not fail for it.
    for (const std::string& file : notTheDemos) {
        reportError(file +
                    ": not the file an earlier run wrote there (put there or changed since), "
                    "so it stays as yours; this run's goes beside it");
    }
    for (const std::string& file : run.output.untoldTemporaries()) {
        reportError(file +
                    ": left by an interrupted run, or put there since: without the birth time "
                    "the file system does not keep, the two cannot be told apart, so it stays as "
                    "yours (remove it if it is not)");
    }
    return true;
}

void loadLabelFont(Run& run) {
    std::string error;
    run.font = loadFont(labelFontPath(), error);
    if (!run.font) {
        reportError("no labels: " + error);
        run.failed = true;
    }
    run.labelLineHeight = labelHeight(run.font);
}

// Each file's name as the summary shows it: a name that two files share is shown with the path
// as given, so each can be traced.
std::vector<std::string> shownNames(const std::vector<DemoPath>& files) {
    std::map<std::string, int> nameCounts;
    for (const DemoPath& file : files)
        ++nameCounts[baseName(file.path)];
    std::vector<std::string> names;
    for (const DemoPath& file : files) {
        std::string name = baseName(file.path);
        names.push_back(visibleText(name.empty() || nameCounts[name] > 1 ? file.path : name));
    }
    return names;
}

// What the files' roads leave for the steps after them.
struct RoadResults {
    explicit RoadResults(const Run& run) : sheet(run.font, run.labelLineHeight) {}

    SheetWriter sheet;
    std::vector<SummaryRow> summary;
    size_t imageCount = 0;
    size_t textsWritten = 0;
    size_t textsNotWritten = 0;
    std::string charsets; // charsets.txt
    std::string cookieReports;
    std::vector<TextSample> widthSamples = sampleRuns();
};

// Where the run is in its files, for the progress line.
struct Progress {
    size_t done = 0;
    size_t total = 0;
};

void appendNote(std::string& notes, const std::string& note) {
    notes += (notes.empty() ? "" : "; ") + note;
}

void takeImage(Run& run, DemoFile& file, Progress progress, SummaryRow& row, RoadResults& roads) {
    DecodedImage image(file, run.pixelBudget);
    file.bytes = {};
    row.kind = "image";
    row.detail = imageFormatName(image.format());
    row.size = image.width() ? sizeText(image.width(), image.height()) : "-";
    row.frames = std::to_string(image.frameCount());
    row.seconds = image.seconds();
    row.decodedBytes = image.decodedBytes();
    row.note = image.problem();
    ++roads.imageCount;
    if (roads.sheet.hasRoom()) {
        showProgress(progress.done, progress.total, "drawing " + file.path);
        std::string note = roads.sheet.addRow(image);
        if (!note.empty())
            appendNote(row.note, note);
    }
    // Its frames go as it returns: what is left of the image is the drawn row.
}

void takeText(Run& run, const DemoFile& file, SummaryRow& row, RoadResults& roads) {
    DecodedText text = decodeText(file);
    row.kind = "text";
    row.detail = text.charset + " (" + text.how + ")";
    row.size = std::to_string(file.size) + " B";
    row.frames = "-";
    row.seconds = text.seconds;
    row.decodedBytes = text.utf8.size();
    if (text.sawError)
        row.note = "malformed bytes replaced";
    roads.widthSamples.push_back({row.file, firstLine(text.utf8, 60)});
    std::string outputName;
    std::string error;
    if (!run.output.writeText(file.name, text.utf8, outputName, error)) {
        appendNote(row.note, "not written: " + visibleText(error));
        // Why text/ takes no texts is said once.
        if (error != run.output.textFolderProblem() || !roads.textsNotWritten)
            reportError(error);
        ++roads.textsNotWritten;
        run.failed = true;
        return;
    }
    ++roads.textsWritten;
    if (outputName != file.name)
        appendNote(row.note, "written as text/" + visibleText(outputName));
    roads.charsets +=
        visibleText(outputName) + ": " + row.detail + ", from " + visibleText(file.path) + "\n";
}

void takeCookies(const DemoFile& file, SummaryRow& row, RoadResults& roads) {
    CookieReport report = runCookieTranscript(file);
    row.kind = "cookies";
    row.detail = report.summary();
    row.size = std::to_string(file.size) + " B";
    row.frames = "-";
    row.note = report.problem;
    roads.cookieReports += "\nCookies of " + row.file + ":\n" + report.text;
    if (!report.problem.empty())
        roads.cookieReports += "  stopped at " + report.problem + "\n";
}

// The file's summary row, once its road has taken it. A file that cannot be read, or lies in
// the output folder, is listed as skipped and fails the run.
SummaryRow takeFile(Run& run, const DemoPath& item, const std::string& shownName, Progress progress,
                    RoadResults& roads) {
    SummaryRow row;
    row.file = shownName;
    row.kind = "skipped";
    if (!item.skipReason.empty()) {
        row.note = item.skipReason;
        if (item.insideOutput) {
            reportError(visibleText(item.path) + ": " + row.note);
            run.failed = true;
        }
        return row;
    }
    DemoFile file;
    std::string error;
    if (!loadDemoFile(item.path, pixelBudgetBytes(run.pixelBudget), file, error)) {
        row.note = error;
        reportError(visibleText(item.path) + ": " + error);
        run.failed = true;
        return row;
    }
    switch (file.road) {
    case Road::Image:
        takeImage(run, file, progress, row, roads);
        break;
    case Road::Text:
        takeText(run, file, row, roads);
        break;
    case Road::Cookies:
        takeCookies(file, row, roads);
        break;
    case Road::Skipped:
        row.note = file.skipReason;
        break;
    }
    return row;
}

void takeFiles(Run& run, const std::vector<DemoPath>& files, RoadResults& roads) {
    std::vector<std::string> names = shownNames(files);
    for (size_t index = 0; index < files.size(); ++index) {
        showProgress(index, files.size(), files[index].path);
        roads.summary.push_back(
            takeFile(run, files[index], names[index], {index, files.size()}, roads));
    }
    showProgress(files.size(), files.size(), "");
}

// The path charsets.txt was written to; empty, having said why, when it was not.
std::string writeCharsets(Run& run, const std::string& charsets) {
    std::string error;
    std::string written;
    if (!run.output.writeFile("charsets.txt", charsets, written, error)) {
        reportError(error);
        run.failed = true;
        return {};
    }
    return run.output.path() + "/" + written;
}

struct WrittenSheet {
    SheetLayout layout;
    std::string path;
    bool written = false;
};

WrittenSheet writeSheet(Run& run, const RoadResults& roads) {
    WrittenSheet sheet;
    sheet.layout = roads.sheet.layout();
    std::string error;
    // Written under a temporary name, and named only when whole.
    OutputFolder::Draft draft;
    std::string written;
    sheet.written = run.output.startDraft(OutputFolder::Place::Top, cSheetName, draft, error) &&
                    roads.sheet.writePNG(sheet.layout, std::exchange(draft.fd, -1),
                                         run.output.path() + "/" + cSheetName, error) &&
                    run.output.place(draft, cSheetName, written, error);
    if (sheet.written)
        sheet.path = run.output.path() + "/" + written;
    else
        run.output.discard(draft);
    if (!sheet.written) {
        reportError("cannot write the " + sizeText(sheet.layout.width, sheet.layout.height) +
                    " sheet: " + error);
        run.failed = true;
    }
    return sheet;
}

// The whole sheet on one surface, which only a window needs; null, having said why, when there
// is no room for it.
SDL_Surface* drawSheetForWindow(Run& run, const SheetLayout& layout, const RoadResults& roads) {
    SDL_Surface* sheet = roads.sheet.drawWhole(layout);
    if (!sheet) {
        reportError("no window: no room for a " + sizeText(layout.width, layout.height) +
                    " sheet: " + SDL_GetError());
        run.failed = true;
    }
    return sheet;
}

// The closing lines name only what was written, where it went.
void printWhereOutputWent(const WrittenSheet& sheet, const RoadResults& roads,
                          const std::string& charsetsPath) {
    if (sheet.written) {
        printf("\nContact sheet: %s (%dx%d)", sheet.path.c_str(), sheet.layout.width,
               sheet.layout.height);
        if (roads.imageCount > sheet.layout.rows.size())
            printf(", the first %zu of %zu images", sheet.layout.rows.size(), roads.imageCount);
        printf("\n");
    } else {
        printf("\nContact sheet: not written (see the message above)\n");
    }
    std::string texts = roads.textsWritten ? std::string(cOutputFolder) + "/text/" : "none written";
    if (roads.textsWritten && roads.textsNotWritten)
        texts += " (" + std::to_string(roads.textsNotWritten) + " of " +
                 std::to_string(roads.textsWritten + roads.textsNotWritten) + " not written)";
    printf("Texts as UTF-8: %s, %s\n", texts.c_str(),
           !roads.textsWritten    ? "so no charsets.txt"
           : charsetsPath.empty() ? "charsets.txt not written (see the message above)"
                                  : ("charsets in " + charsetsPath).c_str());
    printBytes(roads.cookieReports);
}

// Output that never arrived (a full disk, say) fails the run: the reason is taken from the
// first printing that failed, since the stream keeps only that it did.
class CheckedOutput {
public:
    template <typename Printing> void print(Printing&& printing) {
        errno = 0;
        printing();
        if (!m_error && ferror(stdout))
            m_error = errno ? errno : EIO;
    }
    int error() const { return m_error; }

private:
    int m_error = 0;
};

// False, having said why, when what was printed did not all arrive.
bool outputArrived(bool stdoutClosed, const CheckedOutput& out) {
    if (!stdoutClosed && !out.error())
        return true;
    reportError(std::string("cannot write the output: ") +
                (stdoutClosed ? "standard output is closed" : strerror(out.error())));
    return false;
}

void printReports(Run& run, const RoadResults& roads, const WrittenSheet& sheet,
                  const std::string& charsetsPath) {
    CheckedOutput out;
    out.print([&] { printSummary(roads.summary); });
    std::vector<MeasuredRun> widths;
    for (const TextSample& sample : roads.widthSamples)
        widths.push_back(measureRun(sample));
    out.print([&] { printWidthRoad(widths); });
    out.print([] { printScriptRoad(runScriptTimers()); });
    out.print([] { printCallbackRoad(runCallbackRoad()); });
    out.print([&] { printWhereOutputWent(sheet, roads, charsetsPath); });
    out.print([] { printBytes(frameRoadReport()); });
    out.print([] { printBytes(linkRoadReport()); });
    out.print([] { printBytes(pluginRoadReport(VELMORA_DEMO_PLUGINS_DIR)); });
    out.print([] { printBytes(sheetFormRoadReport()); });
    out.print([] { printBytes(editingRoadReport()); });
    out.print([] { fflush(stdout); });
    if (!outputArrived(run.stdoutClosed, out))
        run.failed = true;
}

// --help's exit status.
int showHelp(bool stdoutClosed) {
    CheckedOutput out;
    out.print([] { printHelp(); });
    out.print([] { fflush(stdout); });
    return outputArrived(stdoutClosed, out) ? 0 : 1;
}

// Shows the window, if there is one, and lets SDL go; the exit status.
int finish(Run& run, SDL_Surface* windowSheet) {
    if (windowSheet && !showWindow(windowSheet))
        run.failed = true;
    if (windowSheet)
        SDL_FreeSurface(windowSheet);
    BDF_CloseFont(run.font);
    SDL_Quit();
    return run.failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    bool stdoutClosed = false;
    if (!openStandardDescriptors(stdoutClosed))
        return 1;
    CommandLine commandLine;
    int exitStatus = 0;
    if (!readCommandLine(argc, argv, commandLine, exitStatus))
        return commandLine.help ? showHelp(stdoutClosed) : exitStatus;

    Run run;
    run.stdoutClosed = stdoutClosed;
    run.window = commandLine.window;
    run.pixelBudget = commandLine.pixelBudget;
    if (!startVideo(run))
        return 1;
    std::vector<DemoPath> files;
    if (!prepareOutput(run, commandLine.paths, files)) {
        SDL_Quit();
        return 1;
    }
    loadLabelFont(run);

    RoadResults roads(run);
    takeFiles(run, files, roads);
    // Without a text there is nothing to say which charset it was in.
    std::string charsetsPath = roads.textsWritten ? writeCharsets(run, roads.charsets) : "";
    WrittenSheet sheet = writeSheet(run, roads);
    SDL_Surface* windowSheet =
        sheet.written && run.window ? drawSheetForWindow(run, sheet.layout, roads) : nullptr;

    printReports(run, roads, sheet, charsetsPath);
    return finish(run, windowSheet);
}
