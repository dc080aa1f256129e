#include "demo/ImageRoad.h"

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/ImageObserver.h"
#include "core/platform/EventLoop.h"
#include "demo/TerminalText.h"
#include "graphics/image-decoders/GIFImageReader.h"
#include "graphics/image-decoders/ImageDecoder.h"
#include "graphics/image-decoders/JPEGImageDecoder.h"
#include "graphics/image-decoders/XBMImageDecoder.h"
#include "platform/SharedBuffer.h"
#include "platform/ThreadGlobalData.h"
#include "platform/ThreadTimers.h"
#include "zarn/CurrentTime.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Demo {

using Tessaron::BitmapImage;
using Tessaron::FloatRect;
using Tessaron::GraphicsContext;
using Tessaron::SharedBuffer;

// How far the strip's clock is nudged when a timer is not yet due at the frame's end (the sums
// of durations may round apart), and how often before the strip gives up on the timer.
constexpr double cClockNudge = 0.001;
constexpr int cMaxClockNudges = 16;

// An image animates only for someone who watches it; this one wants every step.
class DecodedImage::Observer final : public Tessaron::ImageObserver {
public:
    void noteDecodedSizeChange(const Tessaron::Image*, int) override {}
    void noteImageDrawn(const Tessaron::Image*) override {}
    bool wantsAnimationPaused(const Tessaron::Image*) override { return false; }
    void noteAnimationStep(const Tessaron::Image*) override {}
};

namespace {

// What the engine's GIF reader finds in the whole file when it only counts frames: how many
// frames the file holds (the last perhaps cut short), how many of them are whole, how the
// stream ends, and the screen the first frame's descriptor settled. The decoder reads no
// further than a stream ends and says nothing of why. Read from the whole file at once, it is
// the same however the bytes later reach the decoder.
struct GIFStream {
    enum class End { Trailer, CutShort, UnknownBlock, DamagedBlock };
    size_t frames = 0;
    size_t wholeFrames = 0;
    End end = End::Trailer;
    bool screenSettled = false;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
};

GIFStream readGIFStream(const std::vector<char>& bytes) {
    GIFImageReader reader;
    bool read = reader.read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                            Tessaron::GIFImageDecoder::GIFFrameCountQuery, UINT_MAX);
    GIFStream stream;
    stream.frames = static_cast<size_t>(std::max(0, reader.framesStarted));
    stream.wholeFrames = static_cast<size_t>(std::max(0, reader.framesDecoded));
    if (!read)
        stream.end = GIFStream::End::DamagedBlock;
    else if (reader.state != GIFImageReader::Done)
        stream.end = GIFStream::End::CutShort;
    else if (reader.endedAtUnknownBlock)
        stream.end = GIFStream::End::UnknownBlock;
    // Without a client the reader never widens the screen for later frames: what it holds is
    // the size the decoder is given.
    stream.screenSettled = reader.screenSettled;
    stream.screenWidth = reader.screenWidth;
    stream.screenHeight = reader.screenHeight;
    return stream;
}

const char* const cNoFrameNote = "no frame could be decoded";

// Why a GIF's frames stop where they do, in the summary's words; empty for a whole stream.
std::string gifEndNote(const GIFStream& stream) {
    if (stream.end == GIFStream::End::Trailer)
        return "";
    std::string inside = "inside frame " + std::to_string(stream.frames);
    // Cut inside a frame that gave no rows, rather than between frames.
    bool cutInside = stream.end == GIFStream::End::CutShort && stream.frames > stream.wholeFrames;
    if (!stream.wholeFrames) {
        // Nothing comes "after frame 0": the stream stops before any frame is whole.
        if (cutInside)
            return std::string(cNoFrameNote) + ": the file ends " + inside;
        if (stream.end == GIFStream::End::CutShort)
            return "the file ends before frame 1";
        return stream.end == GIFStream::End::DamagedBlock
                   ? std::string(cNoFrameNote) + ": a damaged block"
                   : std::string(cNoFrameNote);
    }
    std::string after = "after frame " + std::to_string(stream.wholeFrames);
    switch (stream.end) {
    case GIFStream::End::Trailer:
        break;
    case GIFStream::End::CutShort:
        return "the file ends " + (cutInside ? inside : after);
    case GIFStream::End::UnknownBlock:
        return "the file breaks " + after + ": an unknown block";
    case GIFStream::End::DamagedBlock:
        return "the file breaks " + after + ": a damaged block";
    }
    return "";
}

// The frames the stream holds whole after the one at `index`, which the decoder, failed there,
// does not reach: "frame 3", "frames 3 and 4", "frames 3 to 5", or empty.
std::string wholeFramesAfter(const GIFStream& stream, size_t index) {
    size_t first = index + 2;
    size_t last = stream.wholeFrames;
    if (last < first)
        return "";
    if (last == first)
        return "frame " + std::to_string(first);
    return "frames " + std::to_string(first) + (last == first + 1 ? " and " : " to ") +
           std::to_string(last);
}

// A note and, when the stream ends or breaks later, that end after it.
std::string withLaterEnd(const std::string& note, const GIFStream& stream) {
    std::string end = gifEndNote(stream);
    return end.empty() ? note : note + "; later, " + end;
}

// Why the frame at `index` gave nothing. The end of the stream explains the frame it stops in,
// and a damaged block every frame: it fails the decoder as a whole before any frame is decoded.
// Otherwise a frame the stream holds whole has damaged data of its own, which stops the
// decoder: the whole frames after it are named too, and the end, if any, comes later.
std::string missingFrameNote(const GIFStream& stream, size_t index) {
    std::string end = gifEndNote(stream);
    bool endExplains = index >= stream.wholeFrames || stream.end == GIFStream::End::DamagedBlock;
    if (endExplains && !end.empty())
        return end;
    if (!index)
        return withLaterEnd(cNoFrameNote, stream);
    std::string missing = "frame " + std::to_string(index + 1) + " could not be decoded";
    std::string after = wholeFramesAfter(stream, index);
    return withLaterEnd(after.empty() ? missing : missing + ", nor " + after, stream);
}

// Why the frame at `index` shows only some of its rows: the file ends inside it, or the stream
// holds it whole and its data go bad after those rows, which stops the decoder there.
std::string partFrameNote(const GIFStream& stream, size_t index) {
    std::string frame = "frame " + std::to_string(index + 1);
    if (index >= stream.wholeFrames)
        return frame + " is incomplete";
    std::string part = frame + " could be decoded only in part";
    std::string after = wholeFramesAfter(stream, index);
    return withLaterEnd(after.empty() ? part : part + ", and " + after + " not at all", stream);
}

// What is left to say of a GIF once each frame the decoder offered came whole. A decoder that
// failed may offer fewer frames than the stream holds (the count it keeps after a fault is its
// own), so the stream says which frame gave nothing.
std::string wholeFramesNote(const GIFStream& stream, size_t shown) {
    if (shown < stream.frames)
        return missingFrameNote(stream, shown);
    if (!stream.frames && stream.end == GIFStream::End::Trailer)
        return "the file holds no frame";
    return gifEndNote(stream);
}

struct DeclaredImage {
    uint64_t width = 0;
    uint64_t height = 0;
    int components = 0; // JPEG only: 4 for CMYK and YCCK
    // What the decoder holds beside the frame while it decodes: an interlaced PNG's whole
    // image in libpng's row format, a progressive JPEG's coefficients. Gone once it is done.
    uint64_t workingBytes = 0;
    const char* workingKind = nullptr; // "an interlaced PNG", "a progressive JPEG"
};

uint32_t bigEndian(const std::vector<char>& bytes, size_t at, int length) {
    uint32_t value = 0;
    for (int i = 0; i < length; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// libjpeg keeps a multi-scan image's coefficients whole: 64 of 2 bytes for each 8 x 8 block of
// each component, the blocks counted in whole sampling units.
uint64_t jpegCoefficientBytes(const std::vector<char>& bytes, size_t frameHeader,
                              const DeclaredImage& declared) {
    size_t first = frameHeader + 10;
    if (!declared.components || first + 3 * static_cast<size_t>(declared.components) > bytes.size())
        return 0;
    uint64_t maxH = 1;
    uint64_t maxV = 1;
    for (int c = 0; c < declared.components; ++c) {
        unsigned sampling = static_cast<unsigned char>(bytes[first + 3 * c + 1]);
        maxH = std::max<uint64_t>(maxH, sampling >> 4);
        maxV = std::max<uint64_t>(maxV, sampling & 15);
    }
    auto roundUp = [](uint64_t value, uint64_t unit) {
        return unit ? (value + unit - 1) / unit * unit : value;
    };
    uint64_t total = 0;
    for (int c = 0; c < declared.components; ++c) {
        unsigned sampling = static_cast<unsigned char>(bytes[first + 3 * c + 1]);
        uint64_t h = std::max(1U, sampling >> 4);
        uint64_t v = std::max(1U, sampling & 15);
        uint64_t blocksWide = (declared.width * h + maxH * 8 - 1) / (maxH * 8);
        uint64_t blocksHigh = (declared.height * v + maxV * 8 - 1) / (maxV * 8);
        total += roundUp(blocksWide, h) * roundUp(blocksHigh, v) * 64 * 2;
    }
    return total;
}

// Whether a PNG holds a transparency chunk before its image data: libpng then gives four bytes
// a pixel instead of three.
bool pngHasTransparencyChunk(const std::vector<char>& bytes) {
    for (size_t at = 8; at + 8 <= bytes.size();) {
        uint64_t length = bigEndian(bytes, at, 4);
        std::string type(bytes.data() + at + 4, 4);
        if (type == "tRNS")
            return true;
        if (type == "IDAT")
            return false;
        at += 12 + length;
    }
    return false;
}

// What the file's header says of its size, read here only to tell the user why a decoder gave
// none: the decoders keep their reasons to themselves.
DeclaredImage declaredImage(const DemoFile& file) {
    const std::vector<char>& bytes = file.bytes;
    DeclaredImage declared;
    switch (file.format) {
    case Tessaron::ImageFormat::PNG:
        if (bytes.size() >= 24) {
            declared.width = bigEndian(bytes, 16, 4);
            declared.height = bigEndian(bytes, 20, 4);
        }
        if (bytes.size() >= 29 && bytes[28] == 1) {
            unsigned colourType = static_cast<unsigned char>(bytes[25]);
            bool alpha = colourType == 4 || colourType == 6 || pngHasTransparencyChunk(bytes);
            declared.workingBytes = declared.width * declared.height * (alpha ? 4 : 3);
            declared.workingKind = "an interlaced PNG";
        }
        break;
    case Tessaron::ImageFormat::GIF:
        if (bytes.size() >= 10) {
            declared.width = littleEndianAt(bytes.data(), 6, 2);
            declared.height = littleEndianAt(bytes.data(), 8, 2);
        }
        break;
    case Tessaron::ImageFormat::BMP:
        if (bytes.size() >= 26 && littleEndianAt(bytes.data(), 14, 4) == 12) {
            declared.width = littleEndianAt(bytes.data(), 18, 2);
            declared.height = littleEndianAt(bytes.data(), 20, 2);
        } else if (bytes.size() >= 26) {
            declared.width = static_cast<uint32_t>(std::abs(
                static_cast<int64_t>(static_cast<int32_t>(littleEndianAt(bytes.data(), 18, 4)))));
            declared.height = static_cast<uint32_t>(std::abs(
                static_cast<int64_t>(static_cast<int32_t>(littleEndianAt(bytes.data(), 22, 4)))));
        }
        break;
    case Tessaron::ImageFormat::JPEG:
        // Markers up to the first frame header, which holds the size and the component count.
        for (size_t at = 2; at + 4 <= bytes.size();) {
            if (static_cast<unsigned char>(bytes[at]) != 0xFF)
                break;
            unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
                at += 2;
                continue;
            }
            if (marker == 0xDA || marker == 0xD9)
                break;
            size_t length = bigEndian(bytes, at + 2, 2);
            bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                               marker != 0xC8 && marker != 0xCC;
            if (frameHeader && at + 10 <= bytes.size()) {
                declared.height = bigEndian(bytes, at + 5, 2);
                declared.width = bigEndian(bytes, at + 7, 2);
                declared.components = static_cast<unsigned char>(bytes[at + 9]);
                bool progressive =
                    marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
                if (progressive) {
                    declared.workingBytes = jpegCoefficientBytes(bytes, at, declared);
                    declared.workingKind = "a progressive JPEG";
                }
                break;
            }
            at += 2 + length;
        }
        break;
    case Tessaron::ImageFormat::XBM:
        // The "#define" lines of the width and the height.
        xbmDeclaredSize(bytes.data(), bytes.size(), declared.width, declared.height);
        break;
    default:
        break;
    }
    return declared;
}

// Why the decoder gave no size, as far as the header tells.
std::string noSizeReason(const DemoFile& file) {
    DeclaredImage declared = declaredImage(file);
    if (file.format == Tessaron::ImageFormat::JPEG && declared.components == 4)
        return "CMYK JPEG: not supported";
    if (file.format == Tessaron::ImageFormat::XBM &&
        std::max(declared.width, declared.height) >
            static_cast<uint64_t>(Tessaron::XBMImageDecoder::cMaxSide)) {
        return "declares " + std::to_string(declared.width) + "x" +
               std::to_string(declared.height) + ": larger than the XBM decoder's limit (" +
               groupedNumber(Tessaron::XBMImageDecoder::cMaxSide) + " pixels a side)";
    }
    if (declared.width * declared.height > Tessaron::ImageDecoder::cMaxPixels) {
        return "declares " + std::to_string(declared.width) + "x" +
               std::to_string(declared.height) + ": larger than the decoders' limit (" +
               groupedNumber(Tessaron::ImageDecoder::cMaxPixels) + " pixels)";
    }
    return "no size: the file is damaged or cut short";
}

} // namespace

DecodedImage::DecodedImage(const DemoFile& file, uint64_t pixelBudget)
    : m_name(file.name), m_format(file.format), m_observer(std::make_unique<Observer>()),
      m_image(BitmapImage::create(m_observer.get())) {
    auto start = std::chrono::steady_clock::now();
    const std::vector<char>& bytes = file.bytes;
    bool gif = file.format == Tessaron::ImageFormat::GIF;
    // Counted before the image is asked for its frames, which makes a record of each.
    GIFStream stream = gif ? readGIFStream(bytes) : GIFStream();
    RefPtr<SharedBuffer> data = SharedBuffer::create();
    for (size_t offset = 0; offset < bytes.size(); offset += cChunkSize) {
        size_t length = std::min(cChunkSize, bytes.size() - offset);
        data->append(bytes.data() + offset, static_cast<int>(length));
        // Each arrival is a data change: the image decodes as far as the bytes allow, which
        // is what lets a page show an image while it loads.
        m_image->setData(data, offset + length == bytes.size());
    }

    // A damaged block fails the decoder as soon as the counting it does on each arrival
    // reaches it: when that arrival also brought the first frame's descriptor, no size was
    // asked for before. The stream read whole settled the screen all the same, and the row
    // shows it and the break, as it does when the block comes in a later piece.
    bool brokenWithScreen = gif && stream.end == GIFStream::End::DamagedBlock &&
                            stream.screenSettled && stream.screenWidth && stream.screenHeight &&
                            static_cast<uint64_t>(stream.screenWidth) * stream.screenHeight <=
                                Tessaron::ImageDecoder::cMaxPixels;
    if (!m_image->isSizeAvailable() && !brokenWithScreen) {
        m_problem = noSizeReason(file);
    } else if (!m_image->isSizeAvailable()) {
        m_width = static_cast<int>(stream.screenWidth);
        m_height = static_cast<int>(stream.screenHeight);
        m_problem = wholeFramesNote(stream, 0);
    } else {
        m_width = m_image->size().width();
        m_height = m_image->size().height();
        // Every frame is a whole canvas of pixels, kept until the image goes.
        uint64_t framePixels = static_cast<uint64_t>(m_width) * static_cast<uint64_t>(m_height);
        uint64_t fileFrames = gif ? stream.frames : m_image->frameCount();
        // The budget counts bytes, four to a pixel: the frames and what each costs beside its
        // pixels, the records of every frame the file holds, what the decoder holds while it
        // decodes, and the file's bytes twice (as read, and as the image's data).
        uint64_t budgetBytes = pixelBudgetBytes(pixelBudget);
        DeclaredImage declared = declaredImage(file);
        uint64_t heldBytes = declared.workingBytes + 2 * static_cast<uint64_t>(bytes.size()) +
                             fileFrames * cFrameRecordBytes;
        uint64_t frameBytes = framePixels * 4 + cDecodedFrameBytes;
        uint64_t firstNeeds = heldBytes + frameBytes;
        std::string needsFor = declared.workingKind ? std::string(declared.workingKind)
                               : fileFrames > 1
                                   ? "the first of its " + groupedNumber(fileFrames) + " frames"
                                   : std::string("it");
        bool refused = true;
        if (m_width > cWidestSurfaceRow) {
            m_problem = "rows wider than an SDL 1.2 surface can hold (" +
                        groupedNumber(cWidestSurfaceRow) + ")";
        } else if (fileFrames && file.format == Tessaron::ImageFormat::JPEG &&
                   declared.workingBytes >
                       static_cast<uint64_t>(Tessaron::JPEGImageDecoder::cMaxLibraryMemory)) {
            m_problem =
                "refused: needs " + byteSize(declared.workingBytes, Rounding::Up) +
                " for a progressive JPEG's coefficients, more than the JPEG decoder allows (" +
                byteSize(Tessaron::JPEGImageDecoder::cMaxLibraryMemory, Rounding::Down) + ")";
        } else if (fileFrames && framePixels > pixelBudget) {
            m_problem = "refused: larger than the demo's decoded-pixel budget (" +
                        groupedNumber(pixelBudget) + " pixels, --max-pixels)";
        } else if (fileFrames && firstNeeds > budgetBytes) {
            m_problem = "refused: needs " + byteSize(firstNeeds, Rounding::Up) + " to decode " +
                        needsFor + ", more than the decoded-pixel budget allows (" +
                        byteSize(budgetBytes, Rounding::Down) + ", 4 bytes a pixel, --max-pixels)";
        } else {
            refused = false;
        }
        size_t count = refused ? 0 : m_image->frameCount();
        uint64_t neededBytes = heldBytes;
        for (size_t index = 0; index < count; ++index) {
            if (neededBytes + frameBytes > budgetBytes) {
                m_problem = "only " + std::to_string(index) + " of " + std::to_string(count) +
                            " frames decoded: the decoded-pixel budget (";
                // Tiny frames cost far more beside their pixels than in them: then the budget
                // reads in bytes, and the note says what spent it.
                uint64_t ownBytes = fileFrames * cFrameRecordBytes + index * cDecodedFrameBytes;
                uint64_t pixelBytes = index * framePixels * 4;
                if (ownBytes > pixelBytes) {
                    m_problem += byteSize(budgetBytes, Rounding::Down) +
                                 ", 4 bytes a pixel, --max-pixels) is spent, by the frames' own "
                                 "bytes (" +
                                 byteSize(ownBytes, Rounding::Up) + ": " +
                                 std::to_string(cFrameRecordBytes) +
                                 " for each frame the file holds, " +
                                 std::to_string(cDecodedFrameBytes) +
                                 " for each decoded) more than by their pixels (" +
                                 byteSize(pixelBytes, Rounding::Up) + ")";
                } else {
                    m_problem += groupedNumber(pixelBudget) + " pixels, --max-pixels) is spent";
                }
                break;
            }
            SDL_Surface* surface = m_image->frameAtIndex(index);
            if (!surface) {
                // A frame that gave no rows: damaged, or the stream ends or breaks inside it.
                if (m_problem.empty())
                    m_problem = missingFrameNote(stream, index);
                break;
            }
            neededBytes += frameBytes;
            ++m_frameCount;
            m_decodedBytes += static_cast<size_t>(surface->w) * surface->h * 4;
            if (!m_image->frameIsCompleteAtIndex(index) && m_problem.empty()) {
                m_problem = gif ? partFrameNote(stream, index)
                                : "frame " + std::to_string(index + 1) + " is incomplete";
            }
        }
        // Whole frames, and then a stream that does not end at its trailer or holds more.
        if (m_problem.empty() && gif)
            m_problem = wholeFramesNote(stream, m_frameCount);
        if (!m_frameCount && m_problem.empty())
            m_problem = cNoFrameNote;
    }
    m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

DecodedImage::~DecodedImage() {
    m_image->stopAnimation();
}

void DecodedImage::draw(GraphicsContext& context, const Rect& cell, double scale, float opacity) {
    context.save();
    context.clip(FloatRect(cell.x, cell.y, cell.width, cell.height));
    if (opacity != 1)
        context.beginTransparencyLayer(opacity);
    // Scaling and opacity draw from a copy of the frame: for a large image the copy is of a
    // view of the part the cell can show, not of the whole frame, which may be 400 MB.
    int shownWidth = std::min(m_width, static_cast<int>(std::ceil(cell.width / scale)));
    int shownHeight = std::min(m_height, static_cast<int>(std::ceil(cell.height / scale)));
    SDL_Surface* frame = nullptr;
    if ((scale != 1 || opacity != 1) && (shownWidth < m_width || shownHeight < m_height))
        frame = m_image->nativeImageForCurrentFrame();
    if (frame) {
        SDL_Surface* view =
            SDL_CreateRGBSurfaceFrom(frame->pixels, shownWidth, shownHeight, 32, frame->pitch,
                                     0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
        if (view) {
            RefPtr<BitmapImage> part = BitmapImage::create(view);
            SDL_FreeSurface(view); // the image holds a reference of its own
            FloatRect source(0, 0, shownWidth, shownHeight);
            FloatRect destination(cell.x, cell.y, static_cast<float>(shownWidth * scale),
                                  static_cast<float>(shownHeight * scale));
            part->draw(&context, destination, source, Tessaron::CompositeSourceOver);
        }
    } else {
        FloatRect source(0, 0, m_width, m_height);
        FloatRect destination(cell.x, cell.y, static_cast<float>(m_width * scale),
                              static_cast<float>(m_height * scale));
        m_image->draw(&context, destination, source, Tessaron::CompositeSourceOver);
    }
    if (opacity != 1)
        context.endTransparencyLayer();
    context.restore();
}

namespace {

// The strip shows an animation's frames as its timer advances them, on a clock that the demo
// moves to the end of each frame instead of waiting for it: a batch run does not sit through
// the delays. The real clock comes back when the strip is done.
class SteppedClock {
public:
    SteppedClock() : m_now(Zarn::currentTime()) { Zarn::setCurrentTimeOverride(m_now); }
    ~SteppedClock() { Zarn::clearCurrentTimeOverride(); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    void advance(double seconds) {
        m_now += seconds;
        Zarn::setCurrentTimeOverride(m_now);
        // The alarm was armed on the earlier reading; armed again, it comes at once for a timer
        // that is now due.
        Tessaron::threadGlobalData().threadTimers().updateSharedTimer();
    }

private:
    double m_now;
};

} // namespace

void DecodedImage::drawAnimationStrip(GraphicsContext& context, const std::vector<Rect>& cells,
                                      std::string& note) {
    SteppedClock clock;
    for (size_t index = 0; index < cells.size(); ++index) {
        if (index) {
            size_t shown = m_image->currentFrame();
            // Drawing started the animation; its timer moves it on from the event loop once
            // the clock reaches the end of the frame.
            clock.advance(m_image->frameDurationAtIndex(shown));
            for (int nudges = 0; m_image->currentFrame() == shown &&
                                 m_image->isAnimationScheduled() && nudges <= cMaxClockNudges;
                 ++nudges) {
                Tessaron::EventLoop::cycle();
                if (m_image->currentFrame() == shown)
                    clock.advance(cClockNudge);
            }
            if (m_image->currentFrame() == shown) {
                note = "the animation stopped";
                break;
            }
        }
        draw(context, cells[index], 1, 1);
    }
    m_image->stopAnimation();
}

SheetEntry sheetEntryFor(const DecodedImage& image) {
    if (!image.frameCount())
        return {};
    return {image.width(), image.height(), image.frameCount()};
}

} // namespace Demo
