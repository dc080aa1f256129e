// The fake window: frame, caption, client image, drawn texts, pointer and the delay's clock.
#include "targetos/Recorder.h"

#include <algorithm>
#include <cstring>
#include <sched.h>

namespace TargetOS {

// Keeps one fake window, its client image, the drawn texts, the pointer and a clock that just
// counts. Calls are logged in m_calls and then applied to this state under the mutex, while the
// readers return copies. bar and putImage both draw through paint, which clips the rectangle and
// enlarges the image as needed; writeText stores strings and leaves the pixels alone. Pixels are
// three bytes, blue first, so bytes 0x33, 0x22, 0x11 read back as 0x112233, and a position outside
// the image reads as 0.
uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const uint8_t* p = &bytes[(size_t(y) * width + x) * 3];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

Window Recorder::window() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Window window = m_window;
    // Until setClientOrigin is called, the origin is worked out at each read, so a later
    // setSkinHeight still counts. A skin height of 24 gives the origin (5, 24).
    if (!m_clientOriginSet)
        window.client = Point{5, m_skinHeight};
    return window;
}

Image Recorder::image() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_image;
}

std::vector<DrawnText> Recorder::texts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
}

Point Recorder::pointer() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pointer;
}

void Recorder::setSkinHeight(int pixels) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_skinHeight = pixels;
}

// From here on the given origin wins, and changing the skin height no longer moves the client
// area.
void Recorder::setClientOrigin(Point origin) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_window.client = origin;
    m_clientOriginSet = true;
}

void Recorder::setStackPositions(int window, int topmost) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_window.stackPosition = window;
    m_topmost = topmost;
}

int64_t Recorder::clock() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clock;
}

void Recorder::setPointer(uint32_t xy) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall, "set_pointer_position", 18, 19, {4, xy}, {}});
    // The upper half is x and the lower half is y: 0x00640032 puts the pointer at (100, 50).
    m_pointer = Point{int(xy >> 16), int(xy & 0xffff)};
}

int Recorder::skinHeight() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall, "skin_height", 48, 4, {}, {}});
    return m_skinHeight;
}

void Recorder::moveWindow(int x, int y, int width, int height) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(
        Call{Interface::SystemCall, "move_window", 67, -1, {x, y, width, height}, {}});
    // -1 means leave this value as it is, so (-1, -1, 300, -1) changes just the width. A window
    // therefore cannot be moved to coordinate -1 this way.
    if (x != -1)
        m_window.x = x;
    if (y != -1)
        m_window.y = y;
    if (width != -1)
        m_window.width = width;
    if (height != -1)
        m_window.height = height;
}

void Recorder::setCaption(const char* caption) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall,
                           "set_caption",
                           71,
                           1,
                           {int64_t(reinterpret_cast<intptr_t>(caption))},
                           caption ? caption : ""});
    // A null caption clears the stored one, unlike a null title in defineWindow, which keeps it.
    m_window.caption = caption ? caption : "";
}

// --- Drawing through the C library ---------------------------------------------------------------

void Recorder::redraw(int status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::CLibrary, "__drovan__window_redraw", -1, -1, {status}, {}});
    if (status == 1) {
        m_window.inRedraw = true;
    } else if (status == 2 && m_window.inRedraw) {
        // Just an end that closes an open bracket counts as a redraw. A stray end changes nothing,
        // and two begins followed by one end count once.
        m_window.inRedraw = false;
        ++m_window.redraws;
    }
}

void Recorder::defineWindow(int x, int y, int width, int height, uint32_t style,
                            uint32_t frameColour, const char* title) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(
        Call{Interface::CLibrary,
             "__drovan__define_window",
             -1,
             -1,
             {x, y, width, height, style, frameColour, int64_t(reinterpret_cast<intptr_t>(title))},
             title ? title : ""});
    m_window.defined = true;
    m_window.x = x;
    m_window.y = y;
    m_window.width = width;
    m_window.height = height;
    m_window.style = style;
    m_window.frameColour = frameColour;
    if (title)
        m_window.caption = title;
}

// Calls pixel(destination, column, row) for each pixel of the rectangle that fits the image,
// growing the image first. Called with the mutex held.
void Recorder::paint(int x, int y, int width, int height,
                     const std::function<void(uint8_t*, int, int)>& pixel) {
    // Worked out in 64 bits so that x + width cannot overflow. With x = -2 and width 5, left is 0
    // and right is 3.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, Image::kMaxImageSide);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, Image::kMaxImageSide);
    // Leaving here keeps empty or fully clipped rectangles from growing the image.
    if (width <= 0 || height <= 0 || left >= right || top >= bottom)
        return;
    // Each side grows to the larger of its old size and the new edge, so painting never shrinks
    // the image. A 100 x 50 image painted up to right 80 and bottom 60 becomes 100 x 60.
    if (right > m_image.width || bottom > m_image.height) {
        Image grown;
        grown.width = std::max<int>(m_image.width, int(right));
        grown.height = std::max<int>(m_image.height, int(bottom));
        grown.bytes.assign(size_t(grown.width) * grown.height * 3, 0);
        // Copied row by row because a wider image has longer rows; one block copy would shift
        // every row after the first. Areas not covered by the old image stay zero.
        for (int row = 0; row < m_image.height; ++row)
            std::memcpy(&grown.bytes[size_t(row) * grown.width * 3],
                        &m_image.bytes[size_t(row) * m_image.width * 3], size_t(m_image.width) * 3);
        m_image = std::move(grown);
    }
    // The callback gets positions relative to the unclipped rectangle. With x = -2 the first
    // visible column is passed as 2, so putImage still picks the right source pixel.
    for (int64_t row = top; row < bottom; ++row)
        for (int64_t column = left; column < right; ++column)
            pixel(&m_image.bytes[(size_t(row) * m_image.width + size_t(column)) * 3],
                  int(column - x), int(row - y));
}

void Recorder::putImage(int x, int y, int width, int height, const void* pixels) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::CLibrary,
                           "__drovan__putimage",
                           -1,
                           -1,
                           {x, y, width, height, int64_t(reinterpret_cast<intptr_t>(pixels))},
                           {}});
    if (!pixels)
        return;
    const auto* source = static_cast<const uint8_t*>(pixels);
    // Source rows are as long as the requested width, not the clipped one: in a 5-pixel-wide
    // image, column 2 of row 1 starts at byte (5 + 2) * 3 = 21. The captured references are fine
    // because paint calls back before it returns.
    paint(x, y, width, height, [&](uint8_t* to, int column, int row) {
        std::memcpy(to, source + (size_t(row) * size_t(width) + size_t(column)) * 3, 3);
    });
}

void Recorder::setWantedEvents(uint32_t mask) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(
        Call{Interface::CLibrary, "__drovan__set_bitfield_for_wanted_events", -1, -1, {mask}, {}});
    m_window.wantedEvents = mask;
}

void Recorder::bar(int x, int y, int width, int height, uint32_t colour) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(
        Call{Interface::CLibrary, "__drovan__bar", -1, -1, {x, y, width, height, colour}, {}});
    // Stores blue, green, red, the order Image::pixel reads, so 0x112233 comes back unchanged. The
    // top byte of the colour is dropped.
    paint(x, y, width, height, [&](uint8_t* to, int, int) {
        to[0] = uint8_t(colour);
        to[1] = uint8_t(colour >> 8);
        to[2] = uint8_t(colour >> 16);
    });
}

void Recorder::writeText(int x, int y, uint32_t colour, const char* text, int length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copied because the caller's text may be gone when a test looks at it. The length alone sets
    // the end, so no terminator is needed. A null text or a length of zero or less is kept as an
    // empty string.
    const std::string copied = text && length > 0 ? std::string(text, size_t(length)) : "";
    m_calls.push_back(Call{Interface::CLibrary,
                           "__drovan__write_text",
                           -1,
                           -1,
                           {x, y, colour, int64_t(reinterpret_cast<intptr_t>(text)), length},
                           copied});
    m_texts.push_back(DrawnText{x, y, colour, copied});
}

void Recorder::delay(int hundredths) {
    {
        // The inner block releases the mutex before the yield, so another thread can use the
        // recorder meanwhile.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(
            Call{Interface::CLibrary, "__drovan__delay100", -1, -1, {hundredths}, {}});
        // Zero and negative delays are logged but do not move the clock, so it never runs
        // backwards here.
        if (hundredths > 0)
            m_clock += hundredths;
    }
    // Let the thread that holds what the caller waits for run.
    sched_yield();
}

} // namespace TargetOS
