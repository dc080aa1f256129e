#include "demo/ImageRoad.h"

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/ImageObserver.h"
#include "core/platform/EventLoop.h"
#include "demo/TextRoad.h"
#include "platform/SharedBuffer.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <chrono>

namespace Demo {

using Tessaron::BitmapImage;
using Tessaron::FloatRect;
using Tessaron::GraphicsContext;
using Tessaron::SharedBuffer;

// A frame that asks to show longer than this ends the strip: the demo is meant to be quick.
constexpr double cLongestFrameWait = 2.0;

// An image animates only for someone who watches it; this one wants every step.
class DecodedImage::Observer final : public Tessaron::ImageObserver {
public:
    void noteDecodedSizeChange(const Tessaron::Image*, int) override {}
    void noteImageDrawn(const Tessaron::Image*) override {}
    bool wantsAnimationPaused(const Tessaron::Image*) override { return false; }
    void noteAnimationStep(const Tessaron::Image*) override {}
};

DecodedImage::DecodedImage(const DemoFile& file)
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
        m_problem = "no size: the file is damaged or cut short";
    } else {
        m_width = m_image->size().width();
        m_height = m_image->size().height();
        size_t count = m_image->frameCount();
        for (size_t index = 0; index < count; ++index) {
            SDL_Surface* surface = m_image->frameAtIndex(index);
            if (!surface)
                break;
            ++m_frameCount;
            m_decodedBytes += static_cast<size_t>(surface->w) * surface->h * 4;
            if (!m_image->frameIsCompleteAtIndex(index) && m_problem.empty())
                m_problem = "frame " + std::to_string(index + 1) + " is incomplete";
        }
        if (!m_frameCount)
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

void DecodedImage::drawAnimationStrip(GraphicsContext& context, const std::vector<Rect>& cells,
                                      std::string& note) {
    for (size_t index = 0; index < cells.size(); ++index) {
        if (index) {
            size_t shown = m_image->currentFrame();
            if (m_image->frameDurationAtIndex(shown) > cLongestFrameWait) {
                note = "strip ends where a frame shows longer than 2 s";
                break;
            }
            // Drawing started the animation; its timer moves it on from the event loop.
            while (m_image->currentFrame() == shown && m_image->isAnimationScheduled())
                Tessaron::EventLoop::cycle();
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
