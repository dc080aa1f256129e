#pragma once
// The image road: a file's bytes arrive in network-sized chunks, the image source picks a
// decoder from the first of them and decodes as far as the data allows after each arrival.

#include "demo/DemoFiles.h"
#include "platform/SharedBuffer.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace Demo {

class DecodedImage {
public:
    explicit DecodedImage(const DemoFile&);
    ~DecodedImage();
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    const std::string& name() const { return m_name; }
    Tessaron::ImageFormat format() const { return m_format; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    size_t frameCount() const { return m_frames.size(); }
    double seconds() const { return m_seconds; }
    // The pixel bytes of every decoded frame.
    size_t decodedBytes() const { return m_decodedBytes; }
    // Empty when the image decoded whole; otherwise what went wrong with the file.
    const std::string& problem() const { return m_problem; }

    // Frame surfaces over the decoder's pixels, premultiplied 0xAARRGGBB; valid while this
    // image lives.
    SDL_Surface* frame(size_t index) const { return m_frames[index]; }

private:
    std::string m_name;
    Tessaron::ImageFormat m_format;
    RefPtr<Tessaron::SharedBuffer> m_data;
    std::unique_ptr<Tessaron::ImageSource> m_source;
    std::vector<SDL_Surface*> m_frames;
    int m_width = 0;
    int m_height = 0;
    double m_seconds = 0;
    size_t m_decodedBytes = 0;
    std::string m_problem;
};

} // namespace Demo
