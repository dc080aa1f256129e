#ifndef VELMORA_TARGETOS_RECORDER_H
#define VELMORA_TARGETOS_RECORDER_H
// Stand-in: a small fake of the OS (window, threads, events, sound, clock) every call reports to.
// The host side of the target-OS stand-in. Every stand-in call (system calls, C library, sound
// library, SDL port, widget toolkit, game routines) reports here and is answered from the fake,
// which a test scripts: one window with its frame, caption, cursor, pointer and 24-bit client
// image; threads with slots and identifiers; a blocking queue of driver events; sound buffers; a
// clock that only the delay moves.
//
// Not part of the OS: only tests and simulated devices include this header. All members are
// safe to call from any thread; what they return are copies.

#include "targetos/sdl_driver.h"
#include "targetos/sound.h"
#include "targetos/syscalls.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TargetOS {

enum class Interface { SystemCall, CLibrary, SoundLibrary, SdlPort, Toolkit, Game };

struct Call {
    Interface interface = Interface::SystemCall;
    std::string name;     // "thread_info", "__drovan__bar", "CreateBuffer", "GTextButton", ...
    int function = -1;    // system-call function number; -1 outside the system calls
    int subfunction = -1; // -1 where the call has none
    std::vector<int64_t> arguments; // as passed (packed words packed, pointers as addresses)
    std::string text; // a text argument (caption, drawn text, label), copied at the call
};

struct Point {
    int x = 0;
    int y = 0;
};

struct Window {
    bool defined = false; // __drovan__define_window has run
    int x = 0;            // outer frame on the screen
    int y = 0;
    int width = 0;
    int height = 0;
    uint32_t style = 0;
    uint32_t frameColour = 0;
    Point client; // client-area origin inside the frame; y follows the skin height
    std::string caption;
    int stackPosition = 2; // position in the window stack
    uint32_t wantedEvents = 0;
    bool inRedraw = false;      // between redraw brackets 1 and 2
    int redraws = 0;            // completed redraw brackets
    drovan_cursor_t cursor = 0; // set with 37.5; 0 is the OS's arrow
};

// The client area as drawn: 3 bytes per pixel (blue, green, red), rows without padding. It
// grows to hold whatever is drawn, up to kMaxImageSide on each side; drawing beyond is clipped.
struct Image {
    static constexpr int kMaxImageSide = 4096;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    // 0x00RRGGBB of a pixel; 0 outside the image.
    uint32_t pixel(int x, int y) const;
};

struct DrawnText {
    int x = 0;
    int y = 0;
    uint32_t colour = 0;
    std::string text;
};

struct Cursor {
    std::vector<uint32_t> image; // 32 x 32 pixels, 0xAARRGGBB
    uint32_t mode = 0;           // hot-spot x * 2^24 + hot-spot y * 2^16 + load mode
    int hotX() const { return int(mode >> 24); }
    int hotY() const { return int((mode >> 16) & 0xff); }
};

struct SoundBuffer {
    sound_buffer_t handle = 0;
    uint32_t format = 0;
    bool playing = false;
    bool destroyed = false;
    std::vector<uint8_t> data;     // the ring as SetBuffer filled it
    int refills = 0;               // SetBuffer calls
    uint32_t nextRefillOffset = 0; // where the simulated device asks for data next
};

class Recorder {
public:
    // Back to a fresh OS: empty log, no window, default answers. Threads still running keep
    // running and are still counted by waitForThreads.
    void reset();

    // The log of calls, oldest first.
    std::vector<Call> calls() const;
    std::vector<Call> calls(const std::string& name) const;
    size_t count(const std::string& name) const;
    void clearCalls();

    // Window, drawing and pointer.
    Window window() const;
    Image image() const;
    std::vector<DrawnText> texts() const;
    Point pointer() const;
    std::optional<Cursor> cursor(drovan_cursor_t handle) const; // loaded and not yet deleted
    int cursorCount() const;                                    // loaded and not yet deleted
    void setSkinHeight(int pixels);                             // answer of 48.4 (default 20)
    void setClientOrigin(Point origin);
    // Stack position of the window (offset 4 of 9's block) and the topmost position that 9
    // returns; equal (the window on top) by default.
    void setStackPositions(int window, int topmost);
    void setCursorLoadFails(bool fails);

    // Hundredths of a second slept through __drovan__delay100. No real time passes.
    int64_t clock() const;

    // Threads. The caller of the stand-ins that is no 51.1 thread runs in the main slot.
    int mainSlot() const;
    uint32_t mainIdentifier() const;
    void setThreadCreationFails(bool fails);
    // What 9 reports for a slot: its identifier and state (DROVAN_SLOT_FREE when it ended).
    void setSlot(int slot, uint32_t identifier, int state);
    int liveThreads() const;
    // Waits until every thread started by 51.1 has ended; false when the time ran out.
    bool waitForThreads(std::chrono::milliseconds timeout) const;
    uint64_t yields() const; // 68.1 is counted, not logged: callers spin on it
    void setYieldHook(std::function<void()> hook);

    // Driver events for 68.14, which blocks until one is posted.
    void postDriverEvent(const std::array<uint32_t, DROVAN_DRIVER_EVENT_WORDS>& event);
    void postRefill(uint32_t offset); // the sound library asking for data at offset
    // A simulated sound device: lets it ask for `count` more refills. It asks only while a ring
    // buffer plays, one half after the other (offset 0, then half the size, and so on), and
    // only when no posted event is waiting.
    void addSimulatedRefills(int count);
    size_t pendingDriverEvents() const;

    // Sound library.
    void setSoundAvailable(bool available); // InitSound fails when false
    void setBufferCreationFails(bool fails);
    void setSoundBufferSize(int bytes); // size of each new buffer (default 8192)
    std::vector<SoundBuffer> soundBuffers() const;

    // SDL port.
    std::string printed() const; // everything SDL_printf printed
    void setPumpHook(std::function<void(SDL_VideoDevice*)> hook);

    // --- Used by the stand-ins ----------------------------------------------------------------
    void record(Call call);
    void record(Interface interface, const char* name, std::vector<int64_t> arguments,
                const char* text = nullptr);
    int threadInfo(uint8_t* block, int thread);
    void setPointer(uint32_t xy);
    drovan_cursor_t loadCursor(const uint32_t* image, uint32_t mode);
    drovan_cursor_t setCursor(drovan_cursor_t cursor);
    void deleteCursor(drovan_cursor_t cursor);
    int skinHeight();
    int createThread(void (*entry)(void), void* stackTop);
    void moveWindow(int x, int y, int width, int height);
    void yield();
    void waitDriverEvent(uint32_t* event);
    void setCaption(const char* caption);
    void redraw(int status);
    void defineWindow(int x, int y, int width, int height, uint32_t style, uint32_t frameColour,
                      const char* title);
    void putImage(int x, int y, int width, int height, const void* pixels);
    void setWantedEvents(uint32_t mask);
    void bar(int x, int y, int width, int height, uint32_t colour);
    void writeText(int x, int y, uint32_t colour, const char* text, int length);
    void delay(int hundredths);
    [[noreturn]] void exitThread();
    int initSound(int* version);
    int createBuffer(unsigned format, int size, sound_buffer_t* buffer);
    int bufferSize(sound_buffer_t buffer, int* size);
    int playBuffer(sound_buffer_t buffer, unsigned flags, bool play);
    int setBuffer(sound_buffer_t buffer, const void* source, int offset, int size);
    int destroyBuffer(sound_buffer_t buffer);
    void pump(SDL_VideoDevice* device);
    void print(const std::string& text);

private:
    struct Slot {
        uint32_t identifier = 0;
        int state = 0;
    };
    static void* threadMain(void*);
    void threadEnded(int slot);
    void paint(int x, int y, int width, int height,
               const std::function<void(uint8_t*, int, int)>& pixel);
    SoundBuffer* findBuffer(sound_buffer_t handle);
    SoundBuffer* playingRing();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;

    std::vector<Call> m_calls;
    Window m_window;
    Image m_image;
    std::vector<DrawnText> m_texts;
    Point m_pointer;
    std::map<drovan_cursor_t, Cursor> m_cursors;
    drovan_cursor_t m_nextCursor = 0x100;
    bool m_cursorLoadFails = false;
    bool m_clientOriginSet = false;
    int m_skinHeight = 20;
    int m_topmost = 2;
    int64_t m_clock = 0;

    std::map<int, Slot> m_slots;
    int m_nextSlot = 3;
    uint32_t m_nextIdentifier = 0x200;
    bool m_threadCreationFails = false;
    int m_liveThreads = 0;
    uint64_t m_yields = 0;
    std::function<void()> m_yieldHook;

    std::deque<std::array<uint32_t, DROVAN_DRIVER_EVENT_WORDS>> m_events;
    int m_simulatedRefills = 0;

    bool m_soundAvailable = true;
    bool m_bufferCreationFails = false;
    int m_soundBufferSize = 8192;
    std::vector<SoundBuffer> m_buffers;
    sound_buffer_t m_nextBuffer = 1;

    std::string m_printed;
    std::function<void(SDL_VideoDevice*)> m_pumpHook;
};

// The one recorder of the process.
Recorder& recorder();

} // namespace TargetOS

#endif
