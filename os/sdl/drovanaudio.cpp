// The audio half of the SDL port: one device at a time on the OS's sound library. An audio
// thread owns the library's ring buffer, takes the program's commands (play, stop, close) and, on
// every refill event, has the program's callback fill the half of the ring the event names.
//
// The two threads share only the atomic words below. Commands go one at a time: the program
// posts one, wakes the audio thread and yields until it is answered.
//
// The audio thread also watches the thread that opened the device: once that thread's slot is
// free or holds another thread, no one is left to close the device, so it closes itself.
#include "sdl/threadinfo.h"

#include "targetos/clib.h"
#include "targetos/sdl_port.h"
#include "targetos/sound.h"
#include "targetos/syscalls.h"

#include <SDL/SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

enum Command : int { kNoCommand = 0, kStop = 1, kPlay = 2, kClose = 3 };

constexpr int kStackSize = 16384;

int bInitialized = 0; // the program's thread only
void (*callback)(void*, Uint8*, int) = nullptr;
void* userdata = nullptr;

std::atomic<int> used_format{0};
std::atomic<int> audio_tid{0};
std::atomic<int> audio_command{kNoCommand};
std::atomic<int> audio_response{0};
std::atomic<int> bLocked{0};
std::atomic<int> bInCallback{0};
std::atomic<sound_buffer_t> hBuff{0};
std::atomic<int> mix_size{0};
std::atomic<Uint8*> data{nullptr};
// The current audio thread's generation from the open until that thread ends (0: none), so a
// command never waits for a thread that is gone. Each open starts a new generation: a thread of
// an earlier open still ending after its close was answered cannot clear the flag of the next.
std::atomic<int> audio_running{0};
int last_generation = 0; // the program's side only

alignas(16) unsigned char audio_thread_stack[kStackSize];

// The opening thread as the open found it. Written before the audio thread starts; read there.
int main_slot = 0;
uint32_t main_tid = 0;
// 9's block: filled by the open before the audio thread starts, then used by that thread only.
uint8_t pinfo[DROVAN_THREAD_INFO_SIZE];

// The callback runs on the audio thread; a lock taken from there must not wait for itself.
thread_local bool t_onAudioThread = false;
thread_local int t_generation = 0;

// Rates of the sound library's format table, one row per rate: 16-bit stereo, 16-bit mono,
// 8-bit stereo and 8-bit mono have codes 2 row + 1, 2 row + 2, 2 row + 19 and 2 row + 20.
constexpr int kRates[] = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};

// 0 when the library has no format for the request.
int formatCode(int rate, int channels, Uint16 format) {
    int width;
    if (format == AUDIO_U8 || format == AUDIO_S8)
        width = 8;
    else if (format == AUDIO_U16LSB || format == AUDIO_S16LSB)
        width = 16;
    else
        return 0;
    if (channels != 1 && channels != 2)
        return 0;
    for (int row = 0; row < int(sizeof kRates / sizeof kRates[0]); ++row)
        if (kRates[row] == rate)
            return 2 * row + (channels == 2 ? 1 : 2) + (width == 8 ? 18 : 0);
    return 0;
}

int fail(const char* message) {
    SDL_SetError("%s", message);
    return -1;
}

void answer() {
    audio_command.store(kNoCommand);
    audio_response.store(1);
}

void markClosed() {
    used_format.store(0);
    audio_tid.store(0);
    hBuff.store(0);
    data.store(nullptr);
}

// The program's side of a command: post it, wake the audio thread and wait for the answer, or
// for the thread's end when it closed itself meanwhile.
void post(Command command) {
    audio_response.store(0);
    audio_command.store(command);
    drovan_sys_wake_driver_waiter();
    while (!audio_response.load() && audio_running.load())
        drovan_sys_yield();
}

[[noreturn]] void endAudioThread() {
    int mine = t_generation;
    audio_running.compare_exchange_strong(mine, 0);
    __drovan__sys_exit();
}

// Ends the audio thread after releasing the ring; the answer comes last, so a new open can
// never meet this thread still using the handle.
[[noreturn]] void closeFromAudioThread(sound_buffer_t buffer) {
    StopBuffer(buffer);
    DestroyBuffer(buffer);
    answer();
    endAudioThread();
}

// A pass without a command: closes the device when the opening thread's slot is free or has
// been given to another thread. The mixing block goes too, as no SDL_CloseAudio may follow.
void watchMainThread(sound_buffer_t buffer) {
    drovan_sys_thread_info(pinfo, main_slot);
    if (pinfo[DROVAN_TI_STATE] != DROVAN_SLOT_FREE &&
        threadInfoField(pinfo, DROVAN_TI_IDENTIFIER, 4) == main_tid)
        return;
    std::free(data.exchange(nullptr));
    closeFromAudioThread(buffer);
}

// Handles a posted command; false when there was none.
bool takeCommand(sound_buffer_t buffer) {
    switch (audio_command.load()) {
    case kPlay:
        PlayBuffer(buffer, 0);
        answer();
        return true;
    case kStop:
        StopBuffer(buffer);
        answer();
        return true;
    case kClose:
        closeFromAudioThread(buffer);
    default:
        return false;
    }
}

void refill(sound_buffer_t buffer, Uint8* block, int size, uint32_t offset) {
    // Dekker's handshake with SDL_LockAudio: announce the callback, then look at the lock.
    for (;;) {
        bInCallback.store(1);
        if (!bLocked.load())
            break;
        bInCallback.store(0);
        drovan_sys_yield();
    }
    callback(userdata, block, size);
    bInCallback.store(0);
    SetBuffer(buffer, block, int(offset), size);
}

void audio_thread() {
    t_onAudioThread = true;
    t_generation = audio_running.load();
    SDL_printf("audio_thread created\n");
    sound_buffer_t buffer = 0;
    if (CreateBuffer(unsigned(used_format.load()) | SOUND_RING_BUFFER, 0, &buffer) != 0) {
        audio_response.store(1);
        endAudioThread();
    }
    int size = 0;
    GetBufferSize(buffer, &size);
    SDL_printf("buffer created, size is %d\n", size);
    const int half = size / 2;
    auto* block = half > 0 ? static_cast<Uint8*>(std::malloc(size_t(half))) : nullptr;
    hBuff.store(buffer);
    if (!block) {
        DestroyBuffer(buffer);
        audio_response.store(1);
        endAudioThread();
    }
    mix_size.store(half);
    data.store(block);
    audio_response.store(1);

    // Until the first play a stop is answered (the ring stays stopped) and a close ends here.
    for (int command; (command = audio_command.load()) != kPlay; drovan_sys_yield()) {
        if (command == kStop)
            answer();
        else if (command == kClose)
            closeFromAudioThread(buffer);
        else
            watchMainThread(buffer);
    }
    takeCommand(buffer);

    for (;;) {
        if (!takeCommand(buffer))
            watchMainThread(buffer);
        uint32_t event[DROVAN_DRIVER_EVENT_WORDS] = {};
        drovan_sys_wait_driver_event(event);
        if (event[0] == SOUND_EVENT_REFILL)
            refill(buffer, block, half, event[SOUND_EVENT_OFFSET_WORD]);
    }
}

} // namespace

extern "C" {

int SDL_AudioInit(const char* /*driver_name*/) {
    if (bInitialized)
        return fail("audio already initialized");
    int version = 0;
    if (InitSound(&version) == 0)
        bInitialized = 1;
    else
        SDL_printf("Warning: cannot load drivers, sound output will be disabled\n");
    return 0;
}

void SDL_AudioQuit(void) {}

char* SDL_AudioDriverName(char* namebuf, int maxlen) {
    if (!bInitialized || !namebuf || maxlen < 1)
        return nullptr;
    std::strncpy(namebuf, "SorvikAudio", size_t(maxlen));
    namebuf[maxlen - 1] = '\0'; // strncpy leaves no end when the name fills the buffer
    return namebuf;
}

int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained) {
    if (!bInitialized)
        return fail("Audio device was not initialized");
    if (!obtained)
        return fail("Audio format: software emulation is not supported");
    if (used_format.load())
        return fail("Audio device was already opened");
    if (!desired)
        return fail("Unknown audio format");
    std::memcpy(obtained, desired, sizeof *obtained);
    const int code = formatCode(desired->freq, desired->channels, desired->format);
    if (!code)
        return fail("Unknown audio format");
    used_format.store(code);
    callback = desired->callback;
    userdata = desired->userdata;

    drovan_sys_thread_info(pinfo, DROVAN_THREAD_SELF);
    main_slot = int(threadInfoField(pinfo, DROVAN_TI_SLOT, 2));
    main_tid = threadInfoField(pinfo, DROVAN_TI_IDENTIFIER, 4);

    audio_response.store(0);
    audio_command.store(kNoCommand);
    hBuff.store(0);
    data.store(nullptr);
    if (++last_generation <= 0)
        last_generation = 1;
    audio_running.store(last_generation);
    const int tid = drovan_sys_create_thread(audio_thread, audio_thread_stack + kStackSize);
    if (tid < 0) {
        audio_running.store(0);
        markClosed();
        return fail("Cannot create audio thread");
    }
    audio_tid.store(tid);
    // The program's window keeps the focus, should the new thread have taken it.
    drovan_sys_activate_window(main_slot);
    while (!audio_response.load())
        drovan_sys_yield();
    if (!hBuff.load() || !data.load()) {
        const bool noBuffer = !hBuff.load();
        markClosed();
        return fail(noBuffer ? "Cannot create audio buffer" : "Cannot allocate audio buffer");
    }

    const int size = 2 * mix_size.load();
    const int bytesPerFrame = (desired->format & 0xFF) / 8 * desired->channels;
    obtained->size = Uint32(size);
    obtained->samples = Uint16(size / bytesPerFrame);
    obtained->silence = desired->format == AUDIO_U8 ? 0x80 : 0;
    SDL_printf("obtained size is %d, samples %d\n", size, obtained->samples);
    return 0;
}

void SDL_PauseAudio(int pause_on) {
    if (audio_tid.load())
        post(pause_on ? kStop : kPlay);
}

void SDL_LockAudio(void) {
    if (!audio_tid.load() || t_onAudioThread)
        return;
    bLocked.store(1);
    while (bInCallback.load())
        drovan_sys_yield();
}

void SDL_UnlockAudio(void) {
    if (!t_onAudioThread)
        bLocked.store(0);
}

void SDL_CloseAudio(void) {
    if (!audio_tid.load())
        return;
    post(kClose);
    std::free(data.exchange(nullptr));
    markClosed();
}

} // extern "C"
