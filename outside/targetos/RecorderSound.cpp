// The sound library's buffers.
#include "targetos/Recorder.h"

#include <cstring>

namespace TargetOS {

namespace {

// Keeps the simulated sound buffers in a list and answers the library's calls from it. The library
// calls take the mutex and log themselves in m_calls before their arguments are checked, so
// refused calls are logged too. createBuffer hands out a handle, and the size, play, fill and
// destroy calls find their buffer again through findBuffer. Destroyed buffers stay in the list
// with a flag set. The setters decide whether the library is present, whether creation fails and
// which default size is used.
constexpr int kMaxFormatCode = 36;

} // namespace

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

// The copy lets the caller look at the buffers without the lock while other threads go on changing
// them. Destroyed buffers are included.
std::vector<SoundBuffer> Recorder::soundBuffers() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buffers;
}

// Takes no lock itself: the callers already hold m_mutex, and locking it again would deadlock. The
// pointer leads into m_buffers, so use it only under that same lock. Destroyed buffers are treated
// as unknown handles.
SoundBuffer* Recorder::findBuffer(sound_buffer_t handle) {
    for (SoundBuffer& buffer : m_buffers)
        if (buffer.handle == handle && !buffer.destroyed)
            return &buffer;
    return nullptr;
}

// Call with m_mutex held. If several ring buffers are playing, the one created first is returned.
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
    // Just the masked bits are range-checked: 1 and 36 pass, 0 and 37 are refused. The full format
    // is stored, because playingRing tests its ring bit later.
    const unsigned code = format & SOUND_FORMAT_CODE_MASK;
    if (m_bufferCreationFails || !buffer || code < 1 || code > kMaxFormatCode ||
        m_soundBufferSize <= 0)
        return SOUND_ERROR;
    SoundBuffer created;
    created.handle = m_nextBuffer++;
    created.format = format;
    // A size of zero or less selects the default: size 0 with m_soundBufferSize 4096 gives 4096
    // zero bytes. The check above has already refused a default that is not positive.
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
    // The sum is made in 64 bits, since two large ints could overflow. In a 4096-byte buffer,
    // offset 4000 with size 96 fits; size 97 is refused as a whole and copies nothing.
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
    // The entry stays so that soundBuffers can still show it, but findBuffer skips it from now on,
    // so destroying the same handle twice returns SOUND_ERROR.
    buffer->playing = false;
    buffer->destroyed = true;
    return 0;
}

} // namespace TargetOS
