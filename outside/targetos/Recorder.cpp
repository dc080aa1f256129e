// The recorder itself: the one instance, reset and the log of calls; the SDL port's pump and print.
#include "targetos/Recorder.h"

namespace TargetOS {

// Created on first use, which the language makes safe between threads, and never deleted, so
// threads still running at process exit can go on using it.
Recorder& recorder() {
    static Recorder* instance = new Recorder;
    return *instance;
}

// Live-thread count and the next slot, identifier and sound buffer numbers are left alone, so
// threads that outlive a reset stay counted and later ones do not reuse their numbers. Cursor
// handles do start again at 0x100.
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
    // Relies on m_window having been replaced above: both positions become 2, which puts the
    // window on top.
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

// Takes no lock itself, since the overload it ends in locks m_mutex, and that mutex cannot be
// taken twice by one thread.
void Recorder::record(Interface interface, const char* name, std::vector<int64_t> arguments,
                      const char* text) {
    Call call;
    call.interface = interface;
    call.name = name;
    call.arguments = std::move(arguments);
    // A null text leaves call.text empty, as std::string cannot be built from null.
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

// Empties the log only; printed text, window state and hooks stay.
void Recorder::clearCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

std::string Recorder::printed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_printed;
}

void Recorder::setPumpHook(std::function<void(SDL_VideoDevice*)> hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pumpHook = std::move(hook);
}

// --- SDL port -----------------------------------------------------------------------------------

void Recorder::pump(SDL_VideoDevice* device) {
    // Copied under the lock but run after it is released, so the hook may call the recorder's
    // locking methods without deadlock. The copy also keeps the callable alive if another thread
    // replaces the hook meanwhile.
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

// Text goes to two places: a log entry per call, and m_printed, which joins all calls and survives
// clearCalls().
void Recorder::print(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SdlPort, "SDL_printf", -1, -1, {}, text});
    m_printed += text;
}

} // namespace TargetOS
