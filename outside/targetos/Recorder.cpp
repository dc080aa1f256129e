#include "targetos/Recorder.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>

namespace TargetOS {

namespace {

constexpr int kMainSlot = 2;
constexpr uint32_t kMainIdentifier = 0x101;
constexpr int kCursorPixels = 32 * 32;
constexpr int kMaxFormatCode = 36;

// The slot of the calling thread: 0 for threads that 51.1 did not start (the main slot).
thread_local int t_slot = 0;

void putLittleEndian(uint8_t* block, int offset, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        block[offset + i] = uint8_t(value >> (8 * i));
}

struct ThreadStart {
    void (*entry)(void);
    int slot;
};

} // namespace

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const uint8_t* p = &bytes[(size_t(y) * width + x) * 3];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

Recorder& recorder() {
    static Recorder* instance = new Recorder;
    return *instance;
}

void Recorder::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
    m_window = Window();
    m_image = Image();
    m_texts.clear();
    m_pointer = Point();
    m_cursors.clear();
    m_nextCursor = 0x100;
    m_cursorLoadFails = false;
    m_clientOriginSet = false;
    m_skinHeight = 20;
    m_topmost = m_window.stackPosition;
    m_clock = 0;
    m_slots.clear();
    m_threadCreationFails = false;
    m_yields = 0;
    m_yieldHook = nullptr;
    m_events.clear();
    m_simulatedRefills = 0;
    m_soundAvailable = true;
    m_bufferCreationFails = false;
    m_soundBufferSize = 8192;
    m_buffers.clear();
    m_printed.clear();
    m_pumpHook = nullptr;
}

// --- Log ----------------------------------------------------------------------------------------

void Recorder::record(Call call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void Recorder::record(Interface interface, const char* name, std::vector<int64_t> arguments,
                      const char* text) {
    Call call;
    call.interface = interface;
    call.name = name;
    call.arguments = std::move(arguments);
    if (text)
        call.text = text;
    record(std::move(call));
}

std::vector<Call> Recorder::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<Call> Recorder::calls(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Call> matching;
    for (const Call& call : m_calls)
        if (call.name == name)
            matching.push_back(call);
    return matching;
}

size_t Recorder::count(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return size_t(std::count_if(m_calls.begin(), m_calls.end(),
                                [&](const Call& call) { return call.name == name; }));
}

void Recorder::clearCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

// --- Window -------------------------------------------------------------------------------------

Window Recorder::window() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Window window = m_window;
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

void Recorder::setSkinHeight(int pixels) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_skinHeight = pixels;
}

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

void Recorder::setCursorLoadFails(bool fails) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cursorLoadFails = fails;
}

int64_t Recorder::clock() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clock;
}

// --- Threads ------------------------------------------------------------------------------------

int Recorder::mainSlot() const {
    return kMainSlot;
}

uint32_t Recorder::mainIdentifier() const {
    return kMainIdentifier;
}

void Recorder::setThreadCreationFails(bool fails) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_threadCreationFails = fails;
}

void Recorder::setSlot(int slot, uint32_t identifier, int state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slots[slot] = Slot{identifier, state};
}

int Recorder::liveThreads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_liveThreads;
}

bool Recorder::waitForThreads(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_liveThreads == 0; });
}

uint64_t Recorder::yields() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_yields;
}

void Recorder::setYieldHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_yieldHook = std::move(hook);
}

// --- Driver events ------------------------------------------------------------------------------

void Recorder::postDriverEvent(const std::array<uint32_t, DROVAN_DRIVER_EVENT_WORDS>& event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(event);
    m_changed.notify_all();
}

void Recorder::postRefill(uint32_t offset) {
    std::array<uint32_t, DROVAN_DRIVER_EVENT_WORDS> event = {};
    event[0] = SOUND_EVENT_REFILL;
    event[SOUND_EVENT_OFFSET_WORD] = offset;
    postDriverEvent(event);
}

void Recorder::addSimulatedRefills(int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_simulatedRefills += count;
    m_changed.notify_all();
}

size_t Recorder::pendingDriverEvents() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
}

// --- Sound and port knobs -----------------------------------------------------------------------

void Recorder::setSoundAvailable(bool available) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_soundAvailable = available;
}

void Recorder::setBufferCreationFails(bool fails) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bufferCreationFails = fails;
}

void Recorder::setSoundBufferSize(int bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_soundBufferSize = bytes;
}

std::vector<SoundBuffer> Recorder::soundBuffers() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buffers;
}

std::string Recorder::printed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_printed;
}

void Recorder::setPumpHook(std::function<void(SDL_VideoDevice*)> hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pumpHook = std::move(hook);
}

// --- System calls -------------------------------------------------------------------------------

int Recorder::threadInfo(uint8_t* block, int thread) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Call call;
    call.name = "thread_info";
    call.function = 9;
    call.arguments = {int64_t(reinterpret_cast<intptr_t>(block)), thread};
    m_calls.push_back(std::move(call));
    if (!block)
        return m_topmost;

    const int slot = thread == DROVAN_THREAD_SELF ? (t_slot ? t_slot : kMainSlot) : thread;
    std::memset(block, 0, DROVAN_THREAD_INFO_SIZE);
    Slot info;
    auto found = m_slots.find(slot);
    if (found != m_slots.end())
        info = found->second;
    else if (slot == kMainSlot)
        info = Slot{kMainIdentifier, 0};
    else
        info = Slot{0, DROVAN_SLOT_FREE};
    putLittleEndian(block, DROVAN_TI_IDENTIFIER, info.identifier, 4);
    putLittleEndian(block, DROVAN_TI_STATE, uint32_t(info.state), 1);
    if (slot == kMainSlot) {
        // The window belongs to the main thread; the frame is 4 pixels on the right and bottom.
        const Point client = m_clientOriginSet ? m_window.client : Point{5, m_skinHeight};
        putLittleEndian(block, DROVAN_TI_STACK_POSITION, uint32_t(m_window.stackPosition), 2);
        putLittleEndian(block, DROVAN_TI_WINDOW_X, uint32_t(m_window.x), 4);
        putLittleEndian(block, DROVAN_TI_WINDOW_Y, uint32_t(m_window.y), 4);
        putLittleEndian(block, DROVAN_TI_WINDOW_WIDTH, uint32_t(m_window.width), 4);
        putLittleEndian(block, DROVAN_TI_WINDOW_HEIGHT, uint32_t(m_window.height), 4);
        putLittleEndian(block, DROVAN_TI_CLIENT_X, uint32_t(client.x), 4);
        putLittleEndian(block, DROVAN_TI_CLIENT_Y, uint32_t(client.y), 4);
        putLittleEndian(block, DROVAN_TI_CLIENT_WIDTH,
                        uint32_t(std::max(0, m_window.width - client.x - 4)), 4);
        putLittleEndian(block, DROVAN_TI_CLIENT_HEIGHT,
                        uint32_t(std::max(0, m_window.height - client.y - 4)), 4);
    }
    return m_topmost;
}

void Recorder::setPointer(uint32_t xy) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall, "set_pointer_position", 18, 19, {4, xy}, {}});
    m_pointer = Point{int(xy >> 16), int(xy & 0xffff)};
}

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
    cursor.image.assign(image, image + kCursorPixels);
    cursor.mode = mode;
    const drovan_cursor_t handle = m_nextCursor++;
    m_cursors.emplace(handle, std::move(cursor));
    return handle;
}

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
    m_cursors.erase(cursor);
    if (m_window.cursor == cursor)
        m_window.cursor = 0;
}

int Recorder::skinHeight() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall, "skin_height", 48, 4, {}, {}});
    return m_skinHeight;
}

int Recorder::createThread(void (*entry)(void), void* stackTop) {
    int slot;
    uint32_t identifier;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(Call{Interface::SystemCall,
                               "create_thread",
                               51,
                               1,
                               {int64_t(reinterpret_cast<intptr_t>(entry)),
                                int64_t(reinterpret_cast<intptr_t>(stackTop))},
                               {}});
        if (m_threadCreationFails || !entry)
            return -1;
        slot = m_nextSlot++;
        identifier = m_nextIdentifier++;
        m_slots[slot] = Slot{identifier, 0};
        ++m_liveThreads;
    }
    // The host thread runs on its own stack; the OS stack the caller prepared stays unused.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    auto* start = new ThreadStart{entry, slot};
    const int failed = pthread_create(&thread, &attributes, &Recorder::threadMain, start);
    pthread_attr_destroy(&attributes);
    if (failed) {
        delete start;
        threadEnded(slot);
        return -1;
    }
    return int(identifier);
}

void* Recorder::threadMain(void* argument) {
    const ThreadStart start = *static_cast<ThreadStart*>(argument);
    delete static_cast<ThreadStart*>(argument);
    t_slot = start.slot;
    // Runs also when __drovan__sys_exit ends the thread by unwinding it.
    struct Ended {
        int slot;
        ~Ended() { recorder().threadEnded(slot); }
    } ended{start.slot};
    start.entry();
    return nullptr;
}

void Recorder::threadEnded(int slot) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_slots.find(slot);
    if (found != m_slots.end())
        found->second.state = DROVAN_SLOT_FREE;
    --m_liveThreads;
    m_changed.notify_all();
}

void Recorder::moveWindow(int x, int y, int width, int height) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(
        Call{Interface::SystemCall, "move_window", 67, -1, {x, y, width, height}, {}});
    if (x != -1)
        m_window.x = x;
    if (y != -1)
        m_window.y = y;
    if (width != -1)
        m_window.width = width;
    if (height != -1)
        m_window.height = height;
}

void Recorder::yield() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_yields;
        hook = m_yieldHook;
    }
    if (hook)
        hook();
    sched_yield();
}

void Recorder::waitDriverEvent(uint32_t* event) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall,
                           "wait_driver_event",
                           68,
                           14,
                           {int64_t(reinterpret_cast<intptr_t>(event))},
                           {}});
    m_changed.wait(
        lock, [this] { return !m_events.empty() || (m_simulatedRefills > 0 && playingRing()); });
    std::array<uint32_t, DROVAN_DRIVER_EVENT_WORDS> next = {};
    if (!m_events.empty()) {
        next = m_events.front();
        m_events.pop_front();
    } else {
        SoundBuffer* ring = playingRing();
        --m_simulatedRefills;
        next[0] = SOUND_EVENT_REFILL;
        next[SOUND_EVENT_OFFSET_WORD] = ring->nextRefillOffset;
        const uint32_t half = uint32_t(ring->data.size() / 2);
        ring->nextRefillOffset = ring->nextRefillOffset ? 0 : half;
    }
    if (event)
        std::copy(next.begin(), next.end(), event);
}

void Recorder::setCaption(const char* caption) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall,
                           "set_caption",
                           71,
                           1,
                           {int64_t(reinterpret_cast<intptr_t>(caption))},
                           caption ? caption : ""});
    m_window.caption = caption ? caption : "";
}

// --- C library ----------------------------------------------------------------------------------

void Recorder::redraw(int status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::CLibrary, "__drovan__window_redraw", -1, -1, {status}, {}});
    if (status == 1) {
        m_window.inRedraw = true;
    } else if (status == 2 && m_window.inRedraw) {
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
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, Image::kMaxImageSide);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, Image::kMaxImageSide);
    if (width <= 0 || height <= 0 || left >= right || top >= bottom)
        return;
    if (right > m_image.width || bottom > m_image.height) {
        Image grown;
        grown.width = std::max<int>(m_image.width, int(right));
        grown.height = std::max<int>(m_image.height, int(bottom));
        grown.bytes.assign(size_t(grown.width) * grown.height * 3, 0);
        for (int row = 0; row < m_image.height; ++row)
            std::memcpy(&grown.bytes[size_t(row) * grown.width * 3],
                        &m_image.bytes[size_t(row) * m_image.width * 3], size_t(m_image.width) * 3);
        m_image = std::move(grown);
    }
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
    paint(x, y, width, height, [&](uint8_t* to, int, int) {
        to[0] = uint8_t(colour);
        to[1] = uint8_t(colour >> 8);
        to[2] = uint8_t(colour >> 16);
    });
}

void Recorder::writeText(int x, int y, uint32_t colour, const char* text, int length) {
    std::lock_guard<std::mutex> lock(m_mutex);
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
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(
            Call{Interface::CLibrary, "__drovan__delay100", -1, -1, {hundredths}, {}});
        if (hundredths > 0)
            m_clock += hundredths;
    }
    // Let the thread that holds what the caller waits for run.
    sched_yield();
}

void Recorder::exitThread() {
    record(Interface::CLibrary, "__drovan__sys_exit", {});
    if (t_slot)
        pthread_exit(nullptr); // unwinds the thread, so threadMain still reports its end
    std::exit(0);
}

// --- Sound library ------------------------------------------------------------------------------

SoundBuffer* Recorder::findBuffer(sound_buffer_t handle) {
    for (SoundBuffer& buffer : m_buffers)
        if (buffer.handle == handle && !buffer.destroyed)
            return &buffer;
    return nullptr;
}

SoundBuffer* Recorder::playingRing() {
    for (SoundBuffer& buffer : m_buffers)
        if (buffer.playing && !buffer.destroyed && (buffer.format & SOUND_RING_BUFFER))
            return &buffer;
    return nullptr;
}

int Recorder::initSound(int* version) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SoundLibrary,
                           "InitSound",
                           -1,
                           -1,
                           {int64_t(reinterpret_cast<intptr_t>(version))},
                           {}});
    if (!m_soundAvailable)
        return SOUND_ERROR;
    if (version)
        *version = 0x0101;
    return 0;
}

int Recorder::createBuffer(unsigned format, int size, sound_buffer_t* buffer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SoundLibrary,
                           "CreateBuffer",
                           -1,
                           -1,
                           {format, size, int64_t(reinterpret_cast<intptr_t>(buffer))},
                           {}});
    const unsigned code = format & SOUND_FORMAT_CODE_MASK;
    if (m_bufferCreationFails || !buffer || code < 1 || code > kMaxFormatCode ||
        m_soundBufferSize <= 0)
        return SOUND_ERROR;
    SoundBuffer created;
    created.handle = m_nextBuffer++;
    created.format = format;
    created.data.assign(size_t(size > 0 ? size : m_soundBufferSize), 0);
    m_buffers.push_back(std::move(created));
    *buffer = m_buffers.back().handle;
    return 0;
}

int Recorder::bufferSize(sound_buffer_t handle, int* size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SoundLibrary,
                           "GetBufferSize",
                           -1,
                           -1,
                           {handle, int64_t(reinterpret_cast<intptr_t>(size))},
                           {}});
    SoundBuffer* buffer = findBuffer(handle);
    if (!buffer || !size)
        return SOUND_ERROR;
    *size = int(buffer->data.size());
    return 0;
}

int Recorder::playBuffer(sound_buffer_t handle, unsigned flags, bool play) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (play)
        m_calls.push_back(Call{Interface::SoundLibrary, "PlayBuffer", -1, -1, {handle, flags}, {}});
    else
        m_calls.push_back(Call{Interface::SoundLibrary, "StopBuffer", -1, -1, {handle}, {}});
    SoundBuffer* buffer = findBuffer(handle);
    if (!buffer)
        return SOUND_ERROR;
    buffer->playing = play;
    m_changed.notify_all(); // a simulated device starts or stops asking for data
    return 0;
}

int Recorder::setBuffer(sound_buffer_t handle, const void* source, int offset, int size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SoundLibrary,
                           "SetBuffer",
                           -1,
                           -1,
                           {handle, int64_t(reinterpret_cast<intptr_t>(source)), offset, size},
                           {}});
    SoundBuffer* buffer = findBuffer(handle);
    if (!buffer || !source || offset < 0 || size < 0 ||
        int64_t(offset) + size > int64_t(buffer->data.size()))
        return SOUND_ERROR;
    std::memcpy(buffer->data.data() + offset, source, size_t(size));
    ++buffer->refills;
    return 0;
}

int Recorder::destroyBuffer(sound_buffer_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SoundLibrary, "DestroyBuffer", -1, -1, {handle}, {}});
    SoundBuffer* buffer = findBuffer(handle);
    if (!buffer)
        return SOUND_ERROR;
    buffer->playing = false;
    buffer->destroyed = true;
    return 0;
}

// --- SDL port -----------------------------------------------------------------------------------

void Recorder::pump(SDL_VideoDevice* device) {
    std::function<void(SDL_VideoDevice*)> hook;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(Call{Interface::SdlPort,
                               "DrovanOS_PumpEvents",
                               -1,
                               -1,
                               {int64_t(reinterpret_cast<intptr_t>(device))},
                               {}});
        hook = m_pumpHook;
    }
    if (hook)
        hook(device);
}

void Recorder::print(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SdlPort, "SDL_printf", -1, -1, {}, text});
    m_printed += text;
}

} // namespace TargetOS
