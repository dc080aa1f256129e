#include "demo/ImageRoad.h"

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/ImageObserver.h"
#include "core/platform/EventLoop.h"
#include "demo/TextRoad.h"
#include "graphics/image-decoders/ImageDecoder.h"
#include "platform/SharedBuffer.h"
#include "platform/ThreadGlobalData.h"
#include "platform/ThreadTimers.h"
#include "zarn/CurrentTime.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <chrono>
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

std::string groupedNumber(uint64_t number) {
    std::string digits = std::to_string(number);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

namespace {

struct DeclaredImage {
    uint64_t width = 0;
    uint64_t height = 0;
    int components = 0; // JPEG only: 4 for CMYK and YCCK
};

uint32_t bigEndian(const std::vector<char>& bytes, size_t at, int length) {
    uint32_t value = 0;
    for (int i = 0; i < length; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

uint32_t littleEndian(const std::vector<char>& bytes, size_t at, int length) {
    uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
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
        break;
    case Tessaron::ImageFormat::GIF:
        if (bytes.size() >= 10) {
            declared.width = littleEndian(bytes, 6, 2);
            declared.height = littleEndian(bytes, 8, 2);
        }
        break;
    case Tessaron::ImageFormat::BMP:
        if (bytes.size() >= 26 && littleEndian(bytes, 14, 4) == 12) {
            declared.width = littleEndian(bytes, 18, 2);
            declared.height = littleEndian(bytes, 20, 2);
        } else if (bytes.size() >= 26) {
            declared.width = static_cast<uint32_t>(
                std::abs(static_cast<int64_t>(static_cast<int32_t>(littleEndian(bytes, 18, 4)))));
            declared.height = static_cast<uint32_t>(
                std::abs(static_cast<int64_t>(static_cast<int32_t>(littleEndian(bytes, 22, 4)))));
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
                break;
            }
            at += 2 + length;
        }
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
    RefPtr<SharedBuffer> data = SharedBuffer::create();
    const std::vector<char>& bytes = file.bytes;
    for (size_t offset = 0; offset < bytes.size(); offset += cChunkSize) {
        size_t length = std::min(cChunkSize, bytes.size() - offset);
        data->append(bytes.data() + offset, static_cast<int>(length));
        // Each arrival is a data change: the image decodes as far as the bytes allow, which
        // is what lets a page show an image while it loads.
        m_image->setData(data, offset + length == bytes.size());
    }

    if (!m_image->isSizeAvailable()) {
        m_problem = noSizeReason(file);
    } else {
        m_width = m_image->size().width();
        m_height = m_image->size().height();
        // Every frame is a whole canvas of pixels, kept until the image goes.
        uint64_t framePixels = static_cast<uint64_t>(m_width) * static_cast<uint64_t>(m_height);
        size_t count = m_image->frameCount();
        if (m_width > cWidestSurfaceRow) {
            m_problem = "rows wider than an SDL 1.2 surface can hold (" +
                        groupedNumber(cWidestSurfaceRow) + ")";
            count = 0;
        } else if (count && framePixels > pixelBudget) {
            m_problem = "refused: larger than the demo's decoded-pixel budget (" +
                        groupedNumber(pixelBudget) + " pixels, --max-pixels)";
            count = 0;
        }
        uint64_t decodedPixels = 0;
        for (size_t index = 0; index < count; ++index) {
            if (decodedPixels + framePixels > pixelBudget) {
                m_problem = "only " + std::to_string(index) + " of " + std::to_string(count) +
                            " frames decoded: the decoded-pixel budget (" +
                            groupedNumber(pixelBudget) + " pixels, --max-pixels) is spent";
                break;
            }
            SDL_Surface* surface = m_image->frameAtIndex(index);
            if (!surface)
                break;
            decodedPixels += framePixels;
            ++m_frameCount;
            m_decodedBytes += static_cast<size_t>(surface->w) * surface->h * 4;
            if (!m_image->frameIsCompleteAtIndex(index) && m_problem.empty())
                m_problem = "frame " + std::to_string(index + 1) + " is incomplete";
        }
        if (!m_frameCount && m_problem.empty())
            m_problem = "no frame could be decoded";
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
    FloatRect source(0, 0, m_width, m_height);
    FloatRect destination(cell.x, cell.y, static_cast<float>(m_width * scale),
                          static_cast<float>(m_height * scale));
    m_image->draw(&context, destination, source, Tessaron::CompositeSourceOver);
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

} // namespace Demo
