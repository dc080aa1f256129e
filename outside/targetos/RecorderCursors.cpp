// Cursors of 37.4 to 37.6.
#include "targetos/Recorder.h"

namespace TargetOS {

namespace {

// 1024 pixels, the number of words loadCursor reads from its caller.
constexpr int kCursorPixels = 32 * 32;

} // namespace

std::optional<Cursor> Recorder::cursor(drovan_cursor_t handle) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_cursors.find(handle);
    if (found == m_cursors.end())
        return std::nullopt;
    return found->second;
}

int Recorder::cursorCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_cursors.size());
}

void Recorder::setCursorLoadFails(bool fails) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cursorLoadFails = fails;
}

// The call is logged before the failure checks, so failed loads count too. Failure returns 0,
// which is distinct from the handles, as these count up from 0x100.
drovan_cursor_t Recorder::loadCursor(const uint32_t* image, uint32_t mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall,
                           "load_cursor",
                           37,
                           4,
                           {int64_t(reinterpret_cast<intptr_t>(image)), mode},
                           {}});
    if (m_cursorLoadFails || !image)
        return 0;
    Cursor cursor;
    // Copies the pixels, so the caller may reuse its array afterwards.
    cursor.image.assign(image, image + kCursorPixels);
    cursor.mode = mode;
    const drovan_cursor_t handle = m_nextCursor++;
    m_cursors.emplace(handle, std::move(cursor));
    return handle;
}

// The handle is stored without looking it up in m_cursors. Returning the previous one lets a
// caller put it back later.
drovan_cursor_t Recorder::setCursor(drovan_cursor_t cursor) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall, "set_cursor", 37, 5, {cursor}, {}});
    const drovan_cursor_t previous = m_window.cursor;
    m_window.cursor = cursor;
    return previous;
}

void Recorder::deleteCursor(drovan_cursor_t cursor) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall, "delete_cursor", 37, 6, {cursor}, {}});
    // Erasing an unknown handle does nothing.
    m_cursors.erase(cursor);
    // Keeps the window from holding a deleted handle; 0 brings back the arrow.
    if (m_window.cursor == cursor)
        m_window.cursor = 0;
}

} // namespace TargetOS
