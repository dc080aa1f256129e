#pragma once
// The image road: a file's bytes arrive in network-sized chunks, the bitmap image decodes as far
// as the data allows after each arrival, and draws itself through a graphics context: at 1:1,
// scaled, with an opacity, and, for an animation, frame after frame as its timer advances it.

#include "demo/ContactSheet.h"
#include "demo/DemoFiles.h"
#include "graphics/image/BitmapImage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tessaron {
class GraphicsContext;
}

namespace Demo {

// Decoded pixels one image may hold, all its frames together, unless --max-pixels says
// otherwise. DecodedImage counts it in bytes, four to a pixel, against the frames, what the
// decoder holds while decoding and the file's bytes.
inline constexpr uint64_t cDefaultPixelBudget = 100000000;
// The budget in bytes, four to a pixel (saturating, for the largest budgets).
inline constexpr uint64_t pixelBudgetBytes(uint64_t pixels) {
    return pixels > UINT64_MAX / 4 ? UINT64_MAX : pixels * 4;
}

// What a frame costs beside its pixels, measured in the GIF decoder as the demo drives it (an
// animation of 4,000,000 frames of 1 x 1): the records the decoder and the image keep of every
// frame the file holds, decoded or not (70 bytes), and what decoding a frame adds (300 bytes:
// the surface over its pixels and the allocator's share of the small blocks). The budget counts
// both, with room, so that an animation of many tiny frames stays within it.
inline constexpr uint64_t cFrameRecordBytes = 80;
inline constexpr uint64_t cDecodedFrameBytes = 320;

// The widest row an SDL 1.2 surface can hold: its pitch is 16-bit, four bytes a pixel.
inline constexpr int cWidestSurfaceRow = 16383;

class DecodedImage {
public:
    // Decodes frames while they, what is kept of every frame, the decoder's working memory and
    // the file's bytes stay within the budget; an image whose first frame does not fit is
    // refused, saying what it needs. A GIF that ends or breaks early says where.
    explicit DecodedImage(const DemoFile&, uint64_t pixelBudget = cDefaultPixelBudget);
    ~DecodedImage();
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    const std::string& name() const { return m_name; }
    Tessaron::ImageFormat format() const { return m_format; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    size_t frameCount() const { return m_frameCount; }
    double seconds() const { return m_seconds; }
    // The pixel bytes of every decoded frame.
    size_t decodedBytes() const { return m_decodedBytes; }
    // Empty when the image decoded whole; otherwise what went wrong with the file, or why it
    // was refused.
    const std::string& problem() const { return m_problem; }

    // The current frame into the cell, scaled by the factor, over what is there.
    void draw(Tessaron::GraphicsContext&, const Rect& cell, double scale, float opacity);

    // Draws the current frame into each cell in turn, letting the event loop run the image's
    // animation timer between them on a clock moved to each frame's end, so that no delay is
    // waited out. Stops early, and says why in `note`, when the animation stops.
    void drawAnimationStrip(Tessaron::GraphicsContext&, const std::vector<Rect>& cells,
                            std::string& note);

private:
    class Observer;

    std::string m_name;
    Tessaron::ImageFormat m_format;
    std::unique_ptr<Observer> m_observer;
    RefPtr<Tessaron::BitmapImage> m_image;
    size_t m_frameCount = 0;
    int m_width = 0;
    int m_height = 0;
    double m_seconds = 0;
    size_t m_decodedBytes = 0;
    std::string m_problem;
};

// What the sheet's layout needs of an image: an image without a frame gets a row with its label
// only.
SheetEntry sheetEntryFor(const DecodedImage&);

} // namespace Demo
