// The image road's memory and time as a user meets them: the demo runs as a child process on
// images made here (with libpng and libjpeg, or byte by byte), its peak resident size read from
// the kernel's account of the child, its summary from what it printed.

#include "demo/ImageRoad.h"
#include "bdf/bdf.h"
#include "demo/ContactSheet.h"
#include "demo/DemoFiles.h"
#include "tests/examples/demo/DemoTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Demo;
using namespace DemoTesting;

// The demo's fixture: a scratch folder, the demo run as a child and measured.
class ImageRoadTest : public DemoTest {
protected:
    void write(const std::string& name, const std::string& bytes) {
        writeBytes(m_folder + "/" + name, bytes);
    }
};

// A GIF89a of width x height whose frames each fill the screen with one colour of a four-entry
// map and show `hundredths` each. The pixels are stored as literal 9-bit codes with a clear code
// every 250, which keeps the code size at 9 bits: no compression to get right.
std::string flatFramesGIF(int width, int height, int frames, int hundredths) {
    std::string gif = "GIF89a";
    gif += {static_cast<char>(width),
            static_cast<char>(width >> 8),
            static_cast<char>(height),
            static_cast<char>(height >> 8),
            static_cast<char>(0x81),
            0,
            0};
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF", 12);
    gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int frame = 0; frame < frames; ++frame) {
        gif += {
            '\x21', '\xF9', 4, 0, static_cast<char>(hundredths), static_cast<char>(hundredths >> 8),
            0,      0};
        gif += {'\x2C',
                0,
                0,
                0,
                0,
                static_cast<char>(width),
                static_cast<char>(width >> 8),
                static_cast<char>(height),
                static_cast<char>(height >> 8),
                0};
        // Minimum code size 8 (the map is padded out in codes: clear 256, end 257).
        gif += '\x08';
        std::string codes;
        uint32_t bits = 0;
        int count = 0;
        auto put = [&](unsigned code) {
            bits |= code << count;
            count += 9;
            while (count >= 8) {
                codes += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        long pixels = static_cast<long>(width) * height;
        for (long pixel = 0; pixel < pixels; ++pixel) {
            if (pixel % 250 == 0)
                put(256);
            put(static_cast<unsigned>(frame % 4));
        }
        put(257);
        if (count)
            codes += static_cast<char>(bits & 0xFF);
        for (size_t at = 0; at < codes.size(); at += 255) {
            size_t length = std::min<size_t>(255, codes.size() - at);
            gif += static_cast<char>(length);
            gif += codes.substr(at, length);
        }
        gif += '\0';
    }
    return gif + "\x3B";
}

// Where each frame of flatFramesGIF starts: at its graphic control, the introducer and then its
// label 0xF9.
std::vector<size_t> flatFrameStarts(const std::string& gif) {
    std::vector<size_t> starts;
    for (size_t at = gif.find("\x21\xF9"); at != std::string::npos;
         at = gif.find("\x21\xF9", at + 1))
        starts.push_back(at);
    return starts;
}

// An Adam7 PNG written by libpng at 16 x 16, its header then saying width x height (with the
// checksum to match): the decoder knows the size before any row.
std::string interlacedPNGDeclaring(uint32_t width, uint32_t height) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, 16, 16, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(16 * 3, 0x80);
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass) {
        for (int y = 0; y < 16; ++y)
            png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    uint32_t crc = crc32Of(bytes.substr(12, 17));
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return bytes;
}

// AddressSanitizer's shadow memory and allocator add about half as much again to what a run
// holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool cUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool cUnderAddressSanitizer = true;
#else
constexpr bool cUnderAddressSanitizer = false;
#endif
#else
constexpr bool cUnderAddressSanitizer = false;
#endif

// Kilobytes of 1024 bytes, as ru_maxrss counts them, that a run may hold for the given bytes.
constexpr long heldKilobytes(long bytes) {
    return cUnderAddressSanitizer ? bytes / 1024 * 3 / 2 : bytes / 1024;
}

// What the demo's README promises: at the default budget a run peaks below 430 MB, however many
// images it is given.
constexpr long cStatedPeakKilobytes = heldKilobytes(430L * 1000 * 1000);

// Each image leaves only its label behind once drawn: 64 animations peak where one does,
// although their rows of the sheet would take 190 MB and the sheet as much again.
TEST_F(ImageRoadTest, PeakMemoryIsTheSameForOneImageAndForMany) {
    write("six.gif", flatFramesGIF(400, 300, 6, 10));
    DemoRun one = runMeasured({"six.gif"});
    ASSERT_EQ(one.status, 0) << one.out;
    ASSERT_NE(tableLine(one.out, "six.gif").find("400x300       6"), std::string::npos) << one.out;

    DemoRun many = runMeasured(std::vector<std::string>(64, "six.gif"));
    ASSERT_EQ(many.status, 0) << many.out;
    EXPECT_NE(many.out.find("(2840x17253)"), std::string::npos) << many.out;
    // Slack for one image's frames (2.9 MB) and for the allocator's free lists, which hold a
    // few freed file buffers of this size; the 63 rows of the sheet alone would be 190 MB.
    EXPECT_LT(many.peakKilobytes, one.peakKilobytes + 8 * 1024)
        << "one: " << one.peakKilobytes << " KB, 64: " << many.peakKilobytes << " KB";
}

// Images of 90 to 100 million pixels, which the default budget lets through by their pixels,
// need more than their frame to decode. Each is refused at its header with what it needs, and
// the run stays far below the stated peak.
TEST_F(ImageRoadTest, HugeImagesNeedingMoreThanTheirFrameAreRefusedWithWhatTheyNeed) {
    write("adam7.png", interlacedPNGDeclaring(10000, 10000));
    write("p444.jpg", jpegDeclaring(9487, 9487, JPEGScans::Progressive444));
    write("p420.jpg", jpegDeclaring(10000, 10000, JPEGScans::Progressive420));
    DemoRun huge = runMeasured({"adam7.png", "p444.jpg", "p420.jpg"});
    ASSERT_EQ(huge.status, 0) << huge.out;
    static const struct {
        const char* file;
        const char* reason;
    } refused[] = {
        {"adam7.png", "refused: needs 701 MB to decode an interlaced PNG, more than the "
                      "decoded-pixel budget allows (400 MB, 4 bytes a pixel, --max-pixels)"},
        // 1186 x 1186 blocks of 128 bytes for each of three components.
        {"p444.jpg", "refused: needs 541 MB for a progressive JPEG's coefficients, more than the "
                     "JPEG decoder allows (536 MB)"},
        {"p420.jpg", "refused: needs 701 MB to decode a progressive JPEG"},
    };
    for (const auto& image : refused) {
        std::string line = tableLine(huge.out, image.file);
        EXPECT_NE(line.find(image.reason), std::string::npos) << line;
        EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
        EXPECT_EQ(line.find("no frame"), std::string::npos) << line;
    }
    EXPECT_LT(huge.peakKilobytes, cStatedPeakKilobytes / 4);

    // Within the budget the same kind of file decodes.
    write("p444-small.jpg", jpegBytes(64, 64, false, JPEGScans::Progressive444));
    DemoRun small = runMeasured({"p444-small.jpg"});
    EXPECT_NE(tableLine(small.out, "p444-small.jpg").find("64x64       1"), std::string::npos)
        << small.out;
}

// A progressive JPEG as large as the default budget admits (56 million pixels at 4:2:0: 225 MB
// of frame and 169 MB of coefficients) decodes, and the run stays within the stated peak.
TEST_F(ImageRoadTest, AnImageAtTheDefaultBudgetPeaksWithinTheStatedFigure) {
    write("large.jpg", jpegBytes(7500, 7500, false, JPEGScans::Progressive420));
    DemoRun large = runMeasured({"large.jpg"});
    ASSERT_EQ(large.status, 0) << large.out;
    EXPECT_NE(tableLine(large.out, "large.jpg").find("7500x7500       1"), std::string::npos)
        << large.out;
    EXPECT_GT(large.peakKilobytes, 225L * 1000 * 1000 / 1024);
    EXPECT_LT(large.peakKilobytes, cStatedPeakKilobytes);
}

// Every frame costs a few hundred bytes beside its pixels, which for frames of 1 x 1 is a hundred
// times their pixels: 200,000 of them held 75 MB where their pixels count 0.8 MB. The budget
// counts that cost, so the run stays within it (over a run of one such frame), and a small
// budget reads in kilobytes.
TEST_F(ImageRoadTest, AnimationsOfManyTinyFramesStayWithinTheBudget) {
    write("one.gif", flatFramesGIF(1, 1, 1, 10));
    DemoRun one = runMeasured({"one.gif"});
    ASSERT_EQ(one.status, 0) << one.out;

    const long budgetPixels = 10000000;
    write("tiny.gif", flatFramesGIF(1, 1, 200000, 10));
    DemoRun tiny = runMeasured({"--max-pixels", std::to_string(budgetPixels), "tiny.gif"});
    ASSERT_EQ(tiny.status, 0) << tiny.out;
    std::string line = tableLine(tiny.out, "tiny.gif");
    EXPECT_NE(line.find(" of 200000 frames decoded: the decoded-pixel budget (40 MB, 4 bytes a "
                        "pixel, --max-pixels) is spent, by the frames' own bytes"),
              std::string::npos)
        << line;
    EXPECT_LT(tiny.peakKilobytes, one.peakKilobytes + heldKilobytes(budgetPixels * 4))
        << "one frame: " << one.peakKilobytes << " KB, 200,000: " << tiny.peakKilobytes << " KB";

    // 400 pixels need 1.6 KB, and the file's 520 bytes twice and a frame's own 400 bytes more.
    write("small.gif", flatFramesGIF(20, 20, 1, 10));
    DemoRun small = runMeasured({"--max-pixels", "500", "small.gif"});
    EXPECT_NE(tableLine(small.out, "small.gif")
                  .find("refused: needs 4 KB to decode it, more than the decoded-pixel budget "
                        "allows (2 KB, 4 bytes a pixel, --max-pixels)"),
              std::string::npos)
        << small.out;
    DemoRun tinier = runMeasured({"--max-pixels", "100", "small.gif"});
    EXPECT_NE(tableLine(tinier.out, "small.gif").find("budget allows (400 bytes, "),
              std::string::npos)
        << tinier.out;
}

// A GIF that ends or breaks before its trailer says where, whether or not the frames before are
// whole: the decoder stops there without a word.
TEST_F(ImageRoadTest, DamagedAnimationsSayWhereTheFileEndsOrBreaks) {
    const std::string whole = flatFramesGIF(53, 37, 4, 10);
    std::vector<size_t> frameStarts = flatFrameStarts(whole);
    ASSERT_EQ(frameStarts.size(), 4u);
    std::string flipped = whole;
    flipped[frameStarts[1]] = '\xA1'; // an unknown block after frame 1
    // Past the graphic control, the descriptor and the code size: inside the first data
    // sub-block, before any row.
    write("cut-in-2.gif", whole.substr(0, frameStarts[1] + 8 + 10 + 1 + 20));
    write("cut-after-3.gif", whole.substr(0, frameStarts[3] + 3));
    write("flipped.gif", flipped);
    write("whole.gif", whole);
    DemoRun run = runMeasured({"cut-in-2.gif", "cut-after-3.gif", "flipped.gif", "whole.gif"});
    ASSERT_EQ(run.status, 0) << run.out;
    static const struct {
        const char* file;
        const char* framesAndNote;
    } cases[] = {
        {"cut-in-2.gif", "53x37       1"},
        {"cut-in-2.gif", "the file ends inside frame 2"},
        {"cut-after-3.gif", "53x37       3"},
        {"cut-after-3.gif", "the file ends after frame 3"},
        {"flipped.gif", "53x37       1"},
        {"flipped.gif", "the file breaks after frame 1: an unknown block"},
        {"whole.gif", "53x37       4"},
    };
    for (const auto& expected : cases) {
        std::string line = tableLine(run.out, expected.file);
        EXPECT_NE(line.find(expected.framesAndNote), std::string::npos) << line;
    }
    EXPECT_EQ(tableLine(run.out, "whole.gif").find("the file"), std::string::npos);
}

// What the summary shows of a GIF decoded in this process as the demo decodes it.
struct GIFRow {
    size_t frames;
    std::string note;
    std::string size = "-";
};

GIFRow gifRow(const std::string& bytes, uint64_t pixelBudget = cDefaultPixelBudget) {
    DemoFile file;
    file.name = "made.gif";
    file.format = Tessaron::ImageFormat::GIF;
    file.bytes.assign(bytes.begin(), bytes.end());
    DecodedImage image(file, pixelBudget);
    std::string size =
        image.width() ? std::to_string(image.width()) + "x" + std::to_string(image.height()) : "-";
    return {image.frameCount(), image.problem(), size};
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    return bytes;
}

// The notes of the README's table of GIF notes, in its order: the first cell of each row.
std::vector<std::string> readmeGIFNotes() {
    std::ifstream readme(VELMORA_SOURCE_DIR "/examples/demo/README.md");
    std::vector<std::string> notes;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "| note | the file |") {
            inTable = true;
        } else if (inTable && !line.starts_with("|")) {
            break;
        } else if (inTable && line.starts_with("| `")) {
            notes.push_back(line.substr(3, line.find('`', 3) - 3));
        }
    }
    return notes;
}

// A file with the fault a note of the README's table names, and the row the summary shows.
struct GIFNoteCase {
    const char* note;
    std::string gif;
    size_t frames;
    const char* size;
};

// One file for each note of the README's table, in its order. The end of the stream explains
// only the frame the file ends or breaks inside, and a damaged block every frame, since it stops
// the decoder before any; a frame the stream holds whole that gives nothing, or only some of its
// rows, is named with the whole frames after it, which the decoder then does not reach, and the
// end comes after. With no whole frame, nothing is said to come "after frame 0".
std::vector<GIFNoteCase> gifNoteCases() {
    // A 2 x 1 screen over a two-entry map, then frames of minimum code size 2.
    const std::string header = fromHex("47494638396102000100800000000000ffffff");
    const std::string frame = "2c000000000200010000";
    // Clear, 0, 1, end: both pixels.
    const std::string whole = fromHex(frame + "0202440a00");
    // Clear, 0, end, with a pixel of the row left: the data are damaged.
    const std::string damaged = fromHex(frame + "0202440100");
    // The code size, then nothing.
    const std::string cut = fromHex(frame + "02");
    // The first frame's code size of 12 lies past the demo's first piece, behind two full maps.
    std::string map256(768, '\0');
    const std::string codeSize12 = std::string("GIF89a\x01\x00\x01\x00\x87\x00\x00", 13) + map256 +
                                   fromHex("2c0000000001000100") + "\x87" + map256 +
                                   fromHex("0c024401003b");
    static_assert(cChunkSize < 13 + 768 + 10 + 768, "the code size must come in a later piece");
    // Frame 1 whole, then frame 2 with a code size of 252, all in the demo's first piece (66
    // bytes): the decoder fails before it is asked for a size.
    const std::string brokenAfter1 =
        fromHex("47494638396102000100800000000000ffffff21f904000a0000002c0000000002000100000202"
                "440a0021f904000a0000002c000000000200010000fc024401003b");
    const std::string flat = flatFramesGIF(53, 37, 4, 10);
    std::vector<size_t> frameStarts = flatFrameStarts(flat);
    std::string unknownAfter1 = flat;
    unknownAfter1[frameStarts[1]] = '\xA1';
    // Frame 2's codes are 0xFF bytes from a third of them on: codes no table holds yet, after
    // some of its rows. Past its graphic control, descriptor and code size, each data sub-block
    // is a size byte and 255 bytes, but the last.
    auto badAfterAThird = [](std::string gif) {
        std::vector<size_t> starts = flatFrameStarts(gif);
        size_t data = starts[1] + 8 + 10 + 1;
        size_t end = starts.size() > 2 ? starts[2] : gif.size() - 1;
        for (size_t at = data + (end - data) / 3; at < end - 1; ++at) {
            if ((at - data) % 256)
                gif[at] = '\xFF';
        }
        return gif;
    };
    return {
        {"the file ends after frame 3", header + whole + whole + whole, 3, "2x1"},
        {"the file ends before frame 1", header, 0, "2x1"},
        {"the file holds no frame", header + ";", 0, "2x1"},
        {"the file ends inside frame 2", header + whole + cut, 1, "2x1"},
        // Half of frame 2's codes, past its graphic control, descriptor and code size.
        {"frame 2 is incomplete", flat.substr(0, frameStarts[1] + 8 + 10 + 1 + 1200), 2, "53x37"},
        {"frame 2 could be decoded only in part", badAfterAThird(flatFramesGIF(40, 30, 2, 10)), 2,
         "40x30"},
        {"frame 2 could be decoded only in part, and frames 3 and 4 not at all",
         badAfterAThird(flatFramesGIF(40, 30, 4, 10)), 2, "40x30"},
        {"the file breaks after frame 1: an unknown block", unknownAfter1, 1, "53x37"},
        {"the file breaks after frame 1: a damaged block", brokenAfter1, 0, "2x1"},
        {"frame 2 could not be decoded", header + whole + damaged + ";", 1, "2x1"},
        {"frame 2 could not be decoded, nor frame 3", header + whole + damaged + whole + ";", 1,
         "2x1"},
        {"frame 2 could not be decoded, nor frame 3; later, the file ends inside frame 4",
         header + whole + damaged + whole + cut, 1, "2x1"},
        {"no frame could be decoded", header + damaged + ";", 0, "2x1"},
        {"no frame could be decoded; later, the file ends inside frame 3",
         header + damaged + whole + cut, 0, "2x1"},
        {"no frame could be decoded: the file ends inside frame 1", header + cut, 0, "2x1"},
        {"no frame could be decoded: a damaged block", codeSize12, 0, "1x1"},
    };
}

// The size, the frame count and the note of a summary line (empty when the line has none).
GIFRow summaryRow(const std::string& line) {
    std::istringstream fields(line);
    std::string name, kind, format, size, frames, milliseconds, bytes;
    fields >> name >> kind >> format >> size >> frames >> milliseconds >> bytes;
    std::string note;
    std::getline(fields, note);
    note.erase(0, std::min(note.find_first_not_of(' '), note.size()));
    return {static_cast<size_t>(std::atol(frames.c_str())), note, size};
}

// Every note of the README's table, each from a file that has the fault it names, as the
// summary of one run shows it. A stream that broke at a damaged block after a whole frame once
// read "no frame could be decoded; later, the file breaks after frame 1", and, when the block
// came in the demo's first piece, "no size"; a frame whose data went bad after some rows read
// "is incomplete", as if the file ended there; a file that ended before its first frame read
// "no frame could be decoded".
TEST_F(ImageRoadTest, EachNoteOfTheReadmeIsSaidOfTheFaultItNames) {
    std::vector<GIFNoteCase> cases = gifNoteCases();
    std::vector<std::string> files;
    for (size_t index = 0; index < cases.size(); ++index) {
        files.push_back("note-" + std::to_string(index + 10) + ".gif");
        write(files.back(), cases[index].gif);
    }
    DemoRun run = runMeasured(files);
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<std::string> tested;
    for (size_t index = 0; index < cases.size(); ++index) {
        const GIFNoteCase& c = cases[index];
        std::string line = tableLine(run.out, files[index]);
        GIFRow row = summaryRow(line);
        EXPECT_EQ(row.note, c.note) << line;
        EXPECT_EQ(row.frames, c.frames) << line;
        EXPECT_EQ(row.size, c.size) << line;
        tested.push_back(c.note);
    }
    EXPECT_EQ(readmeGIFNotes(), tested) << "the README's table of GIF notes and this test's rows";
}

// The stream, not where the demo's pieces of 1,460 bytes fall, decides the row: a comment
// before the first frame moves every later byte, so that some length of it puts a piece's end
// at each place in the rest of the file.
TEST(ImageRoadNotes, ARowIsTheSameWhereverThePiecesFall) {
    for (const GIFNoteCase& c : gifNoteCases()) {
        unsigned char flags = static_cast<unsigned char>(c.gif[10]);
        size_t screen = 13 + (flags & 0x80 ? 3 * (2u << (flags & 7)) : 0);
        size_t rest = c.gif.size() - screen;
        // A comment of `length` bytes puts the first piece's end `cChunkSize - screen - length`
        // bytes into the rest; one of 4 bytes cannot be written.
        size_t longest = cChunkSize - screen;
        size_t shortest = rest + 3 < longest ? longest - rest : 3;
        size_t checked = 0;
        std::string differs;
        for (size_t length = shortest; length <= longest && differs.empty(); ++length) {
            if (length == 4)
                continue;
            std::string comment = "\x21\xFE";
            for (size_t left = length - 3; left;) {
                size_t block = std::min<size_t>(left == 257 ? 254 : 255, left - 1);
                comment += static_cast<char>(block) + std::string(block, 'c');
                left -= block + 1;
            }
            comment += '\0';
            ASSERT_EQ(comment.size(), length);
            GIFRow row = gifRow(c.gif.substr(0, screen) + comment + c.gif.substr(screen));
            ++checked;
            if (row.note != c.note || row.frames != c.frames || row.size != c.size) {
                differs = "with a comment of " + std::to_string(length) + " bytes: " + row.size +
                          ", " + std::to_string(row.frames) + " frames, \"" + row.note + "\"";
            }
        }
        EXPECT_EQ(differs, "") << c.note;
        if (differs.empty()) {
            EXPECT_GE(checked, std::min(rest, longest - 3)) << c.note;
        }
    }
}

// The budget note says what spent the budget: for frames of 1 x 1 their own bytes, not their
// pixels; for large frames their pixels.
TEST(ImageRoadNotes, TheBudgetNoteSaysWhatSpentIt) {
    // 200 KB hold the file's 25 KB twice and 80 bytes for each of the 1,000 frames, then 324
    // for each decoded: 215 frames, whose own bytes are 148,800 and their pixels 860.
    GIFRow tiny = gifRow(flatFramesGIF(1, 1, 1000, 10), 50000);
    EXPECT_EQ(tiny.frames, 215u);
    EXPECT_EQ(tiny.note, "only 215 of 1000 frames decoded: the decoded-pixel budget (200 KB, 4 "
                         "bytes a pixel, --max-pixels) is spent, by the frames' own bytes (149 KB: "
                         "80 for each frame the file holds, 320 for each decoded) more than by "
                         "their pixels (860 bytes)");
    GIFRow large = gifRow(flatFramesGIF(200, 200, 4, 10), 200000);
    EXPECT_EQ(large.note, "only 2 of 4 frames decoded: the decoded-pixel budget (200,000 pixels, "
                          "--max-pixels) is spent");
}

// An animation's frames are shown as its timer advances them, on a clock the demo moves: three
// GIFs of six frames that ask for 1.9 s each (34 s in all) take no such time, and each strip
// shows the frames in their order.
TEST_F(ImageRoadTest, AnimationsInABatchRunDoNotWaitOutTheirDelays) {
    write("slow.gif", flatFramesGIF(1, 1, 6, 190));
    DemoRun slow = runMeasured({"slow.gif", "slow.gif", "slow.gif"});
    ASSERT_EQ(slow.status, 0) << slow.out;
    EXPECT_LT(slow.seconds, 10) << "the delays add up to 34 s";
    EXPECT_EQ(slow.out.find("the animation stopped"), std::string::npos) << slow.out;

    std::string error;
    BDF_Font* font = loadFont(labelFontPath(), error);
    ASSERT_TRUE(font) << error;
    SheetLayout layout =
        layoutContactSheet(std::vector<SheetEntry>(3, {1, 1, 6}), labelHeight(font));
    BDF_CloseFont(font);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    std::string sheetPath = m_folder + "/demo-out/contact-sheet.png";
    ASSERT_TRUE(png_image_begin_read_from_file(&image, sheetPath.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(image.width, static_cast<png_uint_32>(layout.width));
    // The frames' colours in turn: black, white, red, blue, black, white.
    static const uint8_t colours[4][3] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};
    for (const SheetRow& row : layout.rows) {
        ASSERT_EQ(row.frames.size(), 6U);
        for (size_t frame = 0; frame < row.frames.size(); ++frame) {
            const uint8_t* pixel = &rgb[(static_cast<size_t>(row.frames[frame].y) * image.width +
                                         row.frames[frame].x) *
                                        3];
            EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 3),
                      std::vector<uint8_t>(colours[frame % 4], colours[frame % 4] + 3))
                << "frame " << frame;
        }
    }
}

} // namespace
