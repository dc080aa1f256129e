// The SDL port's audio half against the target-OS recorder and its simulated sound device.
#include "targetos/Recorder.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using TargetOS::recorder;

constexpr auto kPatience = std::chrono::seconds(10);

// Waits for something the audio thread does; fails instead of hanging.
template <typename Condition> bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

struct CallbackLog {
    std::atomic<int> calls{0};
    std::atomic<int> lastLength{0};
};

// Fills the block with the number of the call, so each refill's bytes can be told apart.
void countingCallback(void* user, Uint8* stream, int length) {
    auto* log = static_cast<CallbackLog*>(user);
    const int call = ++log->calls;
    log->lastLength = length;
    std::memset(stream, call, size_t(length));
}

SDL_AudioSpec spec(int rate, int channels, Uint16 format, CallbackLog* log = nullptr) {
    SDL_AudioSpec desired;
    std::memset(&desired, 0, sizeof desired);
    desired.freq = rate;
    desired.channels = Uint8(channels);
    desired.format = format;
    desired.samples = 1024;
    desired.callback = countingCallback;
    desired.userdata = log;
    return desired;
}

struct LockWatch {
    std::atomic<bool> locked{false};
    std::atomic<int> callbacks{0};
    std::atomic<int> insideLockedSpan{0};
};

void watchingCallback(void* user, Uint8* stream, int length) {
    auto* watch = static_cast<LockWatch*>(user);
    if (watch->locked)
        ++watch->insideLockedSpan;
    // The audio thread's own lock returns at once and leaves the program's lock alone.
    SDL_LockAudio();
    SDL_UnlockAudio();
    std::memset(stream, 0, size_t(length));
    ++watch->callbacks;
}

class DrovanAudio : public testing::Test {
protected:
    void SetUp() override {
        recorder().reset();
        SDL_AudioInit(nullptr); // once per process; later calls are refused
        SDL_ClearError();
    }
    void TearDown() override {
        SDL_CloseAudio();
        EXPECT_TRUE(recorder().waitForThreads(kPatience));
    }

    // The format word CreateBuffer got for the one open of the test.
    static int64_t createdFormat() {
        const auto created = recorder().calls("CreateBuffer");
        return created.empty() ? -1 : created.back().arguments.at(0);
    }

    static TargetOS::SoundBuffer lastBuffer() { return recorder().soundBuffers().back(); }

    // What the callbacks write to lives in the fixture: the audio thread runs until TearDown
    // closes the device, after the test body's locals are gone.
    CallbackLog log;
    LockWatch watch;
};

TEST_F(DrovanAudio, SecondInitIsRefusedAndTheDriverNameAlwaysEnds) {
    char name[32];
    SDL_AudioSpec desired = spec(22050, 2, AUDIO_S16LSB);
    EXPECT_EQ(SDL_AudioInit(nullptr), -1);
    EXPECT_STREQ(SDL_GetError(), "audio already initialized");
    ASSERT_EQ(SDL_AudioDriverName(name, sizeof name), name);
    EXPECT_STREQ(name, "SorvikAudio");
    char small[4] = {'x', 'x', 'x', 'x'};
    ASSERT_EQ(SDL_AudioDriverName(small, sizeof small), small);
    EXPECT_STREQ(small, "Sor");
    EXPECT_EQ(SDL_AudioDriverName(small, 0), nullptr);

    // Without a device the pause, the lock and the close return at once.
    recorder().clearCalls();
    SDL_PauseAudio(0);
    SDL_LockAudio();
    SDL_UnlockAudio();
    SDL_CloseAudio();
    EXPECT_TRUE(recorder().calls().empty());
    EXPECT_EQ(SDL_OpenAudio(&desired, nullptr), -1);
    EXPECT_STREQ(SDL_GetError(), "Audio format: software emulation is not supported");
}

// Needs a process that has not initialised audio: CTest runs it in one of its own (ALONE in
// this folder's CMakeLists.txt, for the build that runs each program whole).
TEST(DrovanAudioInit, UninitialisedRefusesAndAMissingDriverOnlyWarns) {
    char name[8];
    if (SDL_AudioDriverName(name, sizeof name))
        GTEST_SKIP() << "audio was initialised earlier in this process";
    recorder().reset();
    SDL_AudioSpec desired = spec(22050, 2, AUDIO_S16LSB), obtained;
    EXPECT_EQ(SDL_OpenAudio(&desired, &obtained), -1);
    EXPECT_STREQ(SDL_GetError(), "Audio device was not initialized");

    recorder().setSoundAvailable(false);
    EXPECT_EQ(SDL_AudioInit(nullptr), 0);
    EXPECT_EQ(recorder().printed(),
              "Warning: cannot load drivers, sound output will be disabled\n");
    EXPECT_EQ(SDL_AudioDriverName(name, sizeof name), nullptr);
    EXPECT_EQ(SDL_OpenAudio(&desired, &obtained), -1);
    EXPECT_STREQ(SDL_GetError(), "Audio device was not initialized");

    recorder().setSoundAvailable(true);
    EXPECT_EQ(SDL_AudioInit(nullptr), 0);
    EXPECT_EQ(SDL_AudioDriverName(name, sizeof name), name);
}

TEST_F(DrovanAudio, EveryRowOfTheFormatTableAndNothingElse) {
    const int rates[] = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
    struct Column {
        int channels;
        Uint16 format;
        int offset;
    };
    const Column columns[] = {
        {2, AUDIO_S16LSB, 1}, {1, AUDIO_U16LSB, 2}, {2, AUDIO_U8, 19}, {1, AUDIO_S8, 20}};
    for (int row = 0; row < 9; ++row) {
        for (const Column& column : columns) {
            SCOPED_TRACE(rates[row]);
            SCOPED_TRACE(column.offset);
            SDL_AudioSpec desired = spec(rates[row], column.channels, column.format), obtained;
            ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0) << SDL_GetError();
            EXPECT_EQ(createdFormat(), int64_t(SOUND_RING_BUFFER) + 2 * row + column.offset);
            SDL_CloseAudio();
        }
    }
    struct Refused {
        int rate;
        int channels;
        Uint16 format;
    };
    const Refused refused[] = {{96000, 2, AUDIO_S16LSB}, {44100, 3, AUDIO_S16LSB},
                               {44100, 0, AUDIO_S16LSB}, {44100, 2, 0x8020},
                               {44100, 2, AUDIO_S16MSB}, {0, 2, AUDIO_S16LSB}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.rate);
        SDL_AudioSpec desired = spec(r.rate, r.channels, r.format), obtained;
        recorder().clearCalls();
        EXPECT_EQ(SDL_OpenAudio(&desired, &obtained), -1);
        EXPECT_STREQ(SDL_GetError(), "Unknown audio format");
        EXPECT_EQ(recorder().count("create_thread"), 0u);
    }
}

TEST_F(DrovanAudio, ObtainedSpecDescribesTheRingAndThePrintedLinesSayIt) {
    SDL_AudioSpec desired = spec(22050, 2, AUDIO_S16LSB, &log), obtained;
    ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
    EXPECT_EQ(createdFormat(), int64_t(SOUND_RING_BUFFER) + 9);
    EXPECT_EQ(obtained.size, 8192u);
    EXPECT_EQ(obtained.samples, 2048);
    EXPECT_EQ(obtained.silence, 0);
    EXPECT_EQ(obtained.freq, 22050);
    EXPECT_EQ(obtained.callback, countingCallback);
    EXPECT_EQ(recorder().printed(), "audio_thread created\n"
                                    "buffer created, size is 8192\n"
                                    "obtained size is 8192, samples 2048\n");
    SDL_CloseAudio();

    desired = spec(8000, 1, AUDIO_U8, &log);
    ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
    EXPECT_EQ(createdFormat(), int64_t(SOUND_RING_BUFFER) + 36);
    EXPECT_EQ(obtained.silence, 0x80);
    EXPECT_EQ(obtained.samples, 8192);
}

TEST_F(DrovanAudio, OpenTwiceFailsAndCloseLetsItOpenAgain) {
    SDL_AudioSpec desired = spec(44100, 2, AUDIO_S16LSB), obtained;
    ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
    EXPECT_EQ(SDL_OpenAudio(&desired, &obtained), -1);
    EXPECT_STREQ(SDL_GetError(), "Audio device was already opened");

    SDL_PauseAudio(0);
    SDL_CloseAudio();
    // Close answers only after the ring is stopped and gone.
    EXPECT_TRUE(lastBuffer().destroyed);
    EXPECT_FALSE(lastBuffer().playing);
    EXPECT_TRUE(recorder().waitForThreads(kPatience));

    ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
    EXPECT_EQ(recorder().soundBuffers().size(), 2u);
}

TEST_F(DrovanAudio, PauseAndCloseBeforeTheFirstPlayAreAnswered) {
    SDL_AudioSpec desired = spec(44100, 2, AUDIO_S16LSB), obtained;
    ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
    SDL_PauseAudio(1);
    EXPECT_FALSE(lastBuffer().playing);
    SDL_CloseAudio();
    EXPECT_TRUE(lastBuffer().destroyed);
    EXPECT_EQ(recorder().count("PlayBuffer"), 0u);
    EXPECT_TRUE(recorder().waitForThreads(kPatience));
}

TEST_F(DrovanAudio, RefillsAlternateHalvesWithTheCallbacksBytesAtTheEventsOffset) {
    SDL_AudioSpec desired = spec(44100, 2, AUDIO_S16LSB, &log), obtained;
    ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
    SDL_PauseAudio(0);
    recorder().addSimulatedRefills(3);
    ASSERT_TRUE(eventually([] { return recorder().soundBuffers().back().refills == 3; }));
    EXPECT_EQ(log.calls, 3);
    EXPECT_EQ(log.lastLength, 4096);
    const auto ring = lastBuffer().data;
    EXPECT_EQ(ring[0], 3); // the third refill went to the first half again
    EXPECT_EQ(ring[4095], 3);
    EXPECT_EQ(ring[4096], 2); // the second to the second half
    EXPECT_EQ(ring[8191], 2);
    const auto sets = recorder().calls("SetBuffer");
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[1].arguments.at(2), 4096);
    EXPECT_EQ(sets[1].arguments.at(3), 4096);

    // Stopped, the ring asks for nothing more; playing again it does.
    SDL_PauseAudio(1);
    recorder().addSimulatedRefills(1);
    SDL_PauseAudio(0);
    ASSERT_TRUE(eventually([] { return recorder().soundBuffers().back().refills == 4; }));
}

TEST_F(DrovanAudio, FailuresLeaveTheDeviceClosedAndARetryWorks) {
    SDL_AudioSpec desired = spec(44100, 2, AUDIO_S16LSB), obtained;
    recorder().setThreadCreationFails(true);
    EXPECT_EQ(SDL_OpenAudio(&desired, &obtained), -1);
    EXPECT_STREQ(SDL_GetError(), "Cannot create audio thread");
    recorder().setThreadCreationFails(false);

    recorder().setBufferCreationFails(true);
    EXPECT_EQ(SDL_OpenAudio(&desired, &obtained), -1);
    EXPECT_STREQ(SDL_GetError(), "Cannot create audio buffer");
    recorder().setBufferCreationFails(false);
    EXPECT_TRUE(recorder().waitForThreads(kPatience));

    // A ring too small to halve leaves no mixing block; the ring made for it is destroyed.
    recorder().setSoundBufferSize(1);
    EXPECT_EQ(SDL_OpenAudio(&desired, &obtained), -1);
    EXPECT_STREQ(SDL_GetError(), "Cannot allocate audio buffer");
    EXPECT_TRUE(recorder().waitForThreads(kPatience));
    EXPECT_TRUE(lastBuffer().destroyed);
    recorder().setSoundBufferSize(8192);

    recorder().clearCalls();
    SDL_PauseAudio(0);
    SDL_CloseAudio();
    EXPECT_TRUE(recorder().calls().empty());
    EXPECT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
}

TEST_F(DrovanAudio, NoCallbackRunsWhileTheProgramHoldsTheLock) {
    SDL_AudioSpec desired = spec(44100, 2, AUDIO_S16LSB), obtained;
    desired.callback = watchingCallback;
    desired.userdata = &watch;
    ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
    SDL_PauseAudio(0);
    recorder().addSimulatedRefills(1 << 30);
    // Aim for 3000 spans, and on until refills have run between them: a loaded machine may
    // give the audio thread no time for a while, so only the patience bounds the loop. Under a
    // sanitizer on a busy machine each span can wait long for the lock: a few hundred, with the
    // callbacks between them, still show the rule.
    constexpr int kSpans = 3000;
    constexpr int kLeastSpans = 200;
    constexpr int kCallbacks = 50;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int spans = 0;
    while ((spans < kSpans || watch.callbacks < kCallbacks) &&
           std::chrono::steady_clock::now() < deadline) {
        SDL_LockAudio();
        watch.locked = true;
        std::this_thread::yield();
        watch.locked = false;
        SDL_UnlockAudio();
        if (++spans % 8 == 0)
            std::this_thread::yield();
    }
    EXPECT_GE(spans, kLeastSpans);
    EXPECT_GE(watch.callbacks, kCallbacks);
    EXPECT_EQ(watch.insideLockedSpan, 0);
}

// The opening thread's end as 9 shows its slot: free, or given to another thread. The audio
// thread sees it on a pass without a command, before the first play or between refills.
TEST_F(DrovanAudio, TheAudioThreadClosesItselfOnceTheOpeningThreadIsGone) {
    struct Case {
        bool playing;
        uint32_t identifier; // what the opening thread's slot holds afterwards
        int state;
    };
    const uint32_t main = recorder().mainIdentifier();
    const Case cases[] = {{false, main, DROVAN_SLOT_FREE},
                          {false, main + 1, 0},
                          {true, main, DROVAN_SLOT_FREE},
                          {true, main + 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playing);
        SCOPED_TRACE(c.identifier - main);
        recorder().reset();
        SDL_AudioSpec desired = spec(44100, 2, AUDIO_S16LSB, &log), obtained;
        ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
        if (c.playing)
            SDL_PauseAudio(0);
        recorder().setSlot(recorder().mainSlot(), c.identifier, c.state);
        recorder().addSimulatedRefills(1); // a pass for the thread waiting for a refill
        ASSERT_TRUE(recorder().waitForThreads(kPatience));
        EXPECT_TRUE(lastBuffer().destroyed);
        EXPECT_FALSE(lastBuffer().playing);

        // The open read the slot of its own thread once and gave its window the focus back;
        // the audio thread asked about that slot by number.
        const auto infos = recorder().calls("thread_info");
        ASSERT_GE(infos.size(), 2u);
        EXPECT_EQ(infos[0].arguments.at(1), DROVAN_THREAD_SELF);
        EXPECT_EQ(infos.back().arguments.at(1), recorder().mainSlot());
        const auto activations = recorder().calls("activate_window");
        ASSERT_EQ(activations.size(), 1u);
        EXPECT_EQ(activations[0].arguments.at(0), recorder().mainSlot());

        // What the program does next finds the thread gone and waits for nothing.
        SDL_PauseAudio(1);
        SDL_CloseAudio();
        recorder().reset();
        ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
        SDL_CloseAudio();
        EXPECT_TRUE(recorder().waitForThreads(kPatience));
    }
}

TEST_F(DrovanAudio, CloseWhileRefillsArePendingReturns) {
    SDL_AudioSpec desired = spec(44100, 2, AUDIO_S16LSB, &log), obtained;
    ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0);
    SDL_PauseAudio(0);
    for (int i = 0; i < 200; ++i)
        recorder().postRefill(uint32_t(i % 2) * 4096);
    recorder().addSimulatedRefills(1 << 30);
    SDL_CloseAudio();
    EXPECT_TRUE(lastBuffer().destroyed);
    EXPECT_TRUE(recorder().waitForThreads(kPatience));
}

} // namespace
