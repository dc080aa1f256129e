#include "demo/ImageRoad.h"

#include "demo/TextRoad.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <chrono>

namespace Demo {

using Tessaron::ImageSource;
using Tessaron::SharedBuffer;

DecodedImage::DecodedImage(const DemoFile& file)
    : m_name(file.name), m_format(file.format), m_data(SharedBuffer::create()),
      m_source(std::make_unique<ImageSource>()) {
    auto start = std::chrono::steady_clock::now();
    const std::vector<char>& bytes = file.bytes;
    for (size_t offset = 0; offset < bytes.size(); offset += cChunkSize) {
        size_t length = std::min(cChunkSize, bytes.size() - offset);
        m_data->append(bytes.data() + offset, static_cast<int>(length));
        bool allDataReceived = offset + length == bytes.size();
        m_source->setData(m_data.get(), allDataReceived);
        // Asking after every arrival is what makes a page show an image as it loads.
        if (m_source->isSizeAvailable())
            m_source->frameCount();
    }

    if (!m_source->isSizeAvailable()) {
        m_problem = "no size: the file is damaged or cut short";
    } else {
        m_width = m_source->size().width();
        m_height = m_source->size().height();
        size_t count = m_source->frameCount();
        for (size_t index = 0; index < count; ++index) {
            SDL_Surface* surface = m_source->createFrameAtIndex(index);
            if (!surface)
                break;
            m_frames.push_back(surface);
            m_decodedBytes += static_cast<size_t>(surface->w) * surface->h * 4;
            if (!m_source->frameIsCompleteAtIndex(index) && m_problem.empty())
                m_problem = "frame " + std::to_string(index + 1) + " is incomplete";
        }
        if (m_frames.empty())
            m_problem = "no frame could be decoded";
    }
    m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

DecodedImage::~DecodedImage() {
    // The surfaces borrow the decoder's pixels, so they go first.
    for (SDL_Surface* surface : m_frames)
        SDL_FreeSurface(surface);
    m_source.reset();
}

} // namespace Demo
