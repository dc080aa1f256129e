// The game's input unit against the real SDL 1.2 event queue under the dummy video driver.
// Time, the mouse buttons and quitting go through --wrap seams of this binary, so the clock
// and the buttons are scripted and no test waits on the real clock.
#include "apps/interrpt.h"

#include "targetos/Recorder.h"
#include "targetos/game.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Scripted milliseconds that SDL_GetTicks returns. It is never set back between tests, only moved
// on by SetUp, so a test must measure from the value it finds and not from zero.
uint32_t g_now = 0;
uint8_t g_buttons = 0;
std::vector<uint32_t> g_delays;

} // namespace

extern "C" {

void __real_SDL_Quit(void);

uint32_t __wrap_SDL_GetTicks(void) {
    return g_now;
}

// Records the request without moving g_now. A call to intr_sysupdate that asks for delays
// therefore still sees the time the test set, and its tick count depends on the script alone.
void __wrap_SDL_Delay(uint32_t ms) {
    g_delays.push_back(ms);
}

uint8_t __wrap_SDL_GetMouseState(int* x, int* y) {
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    return g_buttons;
}

// The line on stderr is what the F12 death test matches. The real SDL_Quit still has to run,
// because TearDownTestSuite comes through this seam too.
void __wrap_SDL_Quit(void) {
    std::fputs("SDL_Quit called\n", stderr);
    __real_SDL_Quit();
}

} // extern "C"

namespace {

// SDL_Event is a union, so it is zeroed first; otherwise the modifier and scancode fields would
// hold stack garbage.
SDL_Event keyEvent(bool down, SDLKey symbol) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = symbol;
    return event;
}

SDL_Event buttonEvent(bool down, uint8_t button) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = button;
    return event;
}

class Interrpt : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come before SDL_Init, which picks the video driver from this variable.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Also called by hand at the top of each table case, so it has to undo everything a former
    // case left. It does not clear last_keys itself: the expected histories rely on the unit's
    // calls made here to do that.
    void SetUp() override {
        std::memset(keyb, 0, sizeof keyb);
        std::memset(ai, 0, sizeof ai);
        g_buttons = 0;
        ASSERT_EQ(hook_keyb_handler(), 0);
        // A tick boundary: the unit's last tick becomes the scripted now.
        g_now += 1000;
        // With 1000 ms gone at least one tick has passed, so the unit takes the present g_now as
        // its reference and drops the remainder. The delays this call asks for are cleared right
        // after, so tests see only their own.
        intr_sysupdate();
        g_delays.clear();
        TargetOS::recorder().reset();
    }

    // Posts one event and lets the unit drain the queue, with the button state SDL would
    // report at that moment.
    static void step(const SDL_Event& event, uint8_t buttons = 0) {
        // Set before the queue is drained, because the unit asks for the button state while it
        // handles the event.
        g_buttons = buttons;
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 0);
        intr_sysupdate();
    }

    static std::set<int> heldKeys() {
        std::set<int> held;
        for (int code = 0; code < INTERRPT_KEYS; ++code)
            if (key_pressed(code))
                held.insert(code);
        return held;
    }

    // Newest key first. The count must not exceed INTERRPT_LAST_KEYS. Expected lists end in 0,
    // which also shows that nothing more was recorded.
    static std::vector<int> recentKeys(size_t count) {
        return std::vector<int>(last_keys, last_keys + count);
    }
};

struct Step {
    SDL_Event event;
    uint8_t buttons; // what SDL_GetMouseState reports while the event is handled
};

struct InputCase {
    const char* name;
    std::vector<Step> steps;
    std::set<int> held;
    std::vector<int> recent; // head of last_keys
    int ai[4];
};

// These are masks as SDL_GetMouseState reports them, not the button numbers that events carry: the
// right button is number 3 but mask 4.
const uint8_t kLeft = SDL_BUTTON(SDL_BUTTON_LEFT);
const uint8_t kRight = SDL_BUTTON(SDL_BUTTON_RIGHT);

TEST_F(Interrpt, EventsLeaveTheExpectedKeysHistoryAndSwitches) {
    // Releases never enter the history, and the digit keys 1 to 4 show up neither there nor among
    // the held keys; letting digit n go flips ai[n - 1]. For the mouse, left alone gives 106 and
    // right alone 108. Right pressed while left is down adds 105 and then 108, hence the history
    // 108, 105, 106. Letting either button go then also lets 105 go, and only the key of the
    // button still down stays held.
    const InputCase cases[] = {
        {"a pressed and let go",
         {{keyEvent(true, SDLK_a), 0}, {keyEvent(false, SDLK_a), 0}},
         {},
         {97, 0},
         {0, 0, 0, 0}},
        {"up arrow held as 17", {{keyEvent(true, SDLK_UP), 0}}, {17}, {17, 0}, {0, 0, 0, 0}},
        {"keypad 8 held as 8", {{keyEvent(true, SDLK_KP8), 0}}, {8}, {8, 0}, {0, 0, 0, 0}},
        {"escape is code 1", {{keyEvent(true, SDLK_ESCAPE), 0}}, {1}, {1, 0}, {0, 0, 0, 0}},
        {"escape let go",
         {{keyEvent(true, SDLK_ESCAPE), 0}, {keyEvent(false, SDLK_ESCAPE), 0}},
         {},
         {1, 0},
         {0, 0, 0, 0}},
        {"releasing 2 switches player 2 and lets its keys go",
         {{keyEvent(true, SDLK_a), 0},
          {keyEvent(true, SDLK_d), 0},
          {keyEvent(true, SDLK_w), 0},
          {keyEvent(true, SDLK_x), 0},
          {keyEvent(false, SDLK_2), 0}},
         {120},
         {120, 119, 100, 97, 0},
         {0, 1, 0, 0}},
        {"pressing 1 lets player 1's keys go without switching",
         {{keyEvent(true, SDLK_UP), 0},
          {keyEvent(true, SDLK_LEFT), 0},
          {keyEvent(true, SDLK_1), 0}},
         {},
         {20, 17, 0},
         {0, 0, 0, 0}},
        {"4 let go twice switches back, 3 once switches on",
         {{keyEvent(false, SDLK_4), 0}, {keyEvent(false, SDLK_4), 0}, {keyEvent(false, SDLK_3), 0}},
         {},
         {0},
         {0, 0, 1, 0}},
        {"left then right, right let go",
         {{buttonEvent(true, SDL_BUTTON_LEFT), kLeft},
          {buttonEvent(true, SDL_BUTTON_RIGHT), kLeft | kRight},
          {buttonEvent(false, SDL_BUTTON_RIGHT), kLeft}},
         {106},
         {108, 105, 106, 0},
         {0, 0, 0, 0}},
        {"left then right, left let go while right is down",
         {{buttonEvent(true, SDL_BUTTON_LEFT), kLeft},
          {buttonEvent(true, SDL_BUTTON_RIGHT), kLeft | kRight},
          {buttonEvent(false, SDL_BUTTON_LEFT), kRight}},
         {108},
         {108, 105, 106, 0},
         {0, 0, 0, 0}},
        {"right held alone, then let go",
         {{buttonEvent(true, SDL_BUTTON_RIGHT), kRight}, {buttonEvent(false, SDL_BUTTON_RIGHT), 0}},
         {},
         {108, 0},
         {0, 0, 0, 0}},
        {"middle button is the third key",
         {{buttonEvent(true, SDL_BUTTON_MIDDLE), 0}},
         {105},
         {105, 0},
         {0, 0, 0, 0}},
        {"middle let go",
         {{buttonEvent(true, SDL_BUTTON_MIDDLE), 0}, {buttonEvent(false, SDL_BUTTON_MIDDLE), 0}},
         {},
         {105, 0},
         {0, 0, 0, 0}},
        {"other events are skipped",
         {{[] {
               SDL_Event event;
               std::memset(&event, 0, sizeof event);
               event.type = SDL_MOUSEMOTION;
               return event;
           }(),
           0}},
         {},
         {0},
         {0, 0, 0, 0}},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const Step& s : c.steps)
            step(s.event, s.buttons);
        EXPECT_EQ(heldKeys(), c.held);
        EXPECT_EQ(recentKeys(c.recent.size()), c.recent);
        EXPECT_EQ(std::vector<int>(ai, ai + 4), std::vector<int>(c.ai, c.ai + 4));
    }
}

TEST_F(Interrpt, AddkeyStaysInsideTheTableAndHistoryKeepsItsLastEntryClear) {
    addkey(0x1FF); // any bit above the low byte but the release bit
    EXPECT_EQ(key_pressed(0xFF), 1);
    EXPECT_EQ(last_keys[0], 0xFF);
    addkey(0x7FFF | INTERRPT_RELEASE);
    EXPECT_EQ(key_pressed(0xFF), 0);

    // Twice the table's length pushes old entries past its end. The codes run from 10 to 109 and
    // are never 0, so a 0 in the last slot can only be the entry kept clear.
    for (int i = 0; i < 2 * INTERRPT_LAST_KEYS; ++i)
        addkey(10 + i % 100);
    EXPECT_EQ(last_keys[0], 10 + (2 * INTERRPT_LAST_KEYS - 1) % 100);
    // The newest press has i = 2 * INTERRPT_LAST_KEYS - 1, and slot 48 holds the one 48 presses
    // earlier.
    EXPECT_EQ(last_keys[48], 10 + (2 * INTERRPT_LAST_KEYS - 49) % 100);
    EXPECT_EQ(last_keys[INTERRPT_LAST_KEYS - 1], 0);
}

TEST_F(Interrpt, F10TogglesFullScreenOnKeyDownOnly) {
    step(keyEvent(true, SDLK_F10));
    step(keyEvent(false, SDLK_F10));
    step(keyEvent(true, SDLK_F10));
    // Two presses and one release: a toggle on release as well would count 3. The last press is
    // never let go, so the empty held set shows that F10 stays out of the key table.
    EXPECT_EQ(TargetOS::recorder().count("fs_toggle"), 2u);
    EXPECT_TRUE(heldKeys().empty());
}

TEST_F(Interrpt, F12QuitsSdlAndEndsWithStatusOne) {
    // The step runs in a child process, so the exit and the SDL shutdown leave the SDL session of
    // the other tests alone.
    EXPECT_EXIT(step(keyEvent(true, SDLK_F12)), testing::ExitedWithCode(1), "SDL_Quit called");
}

TEST_F(Interrpt, TicksCountWhole16MsStepsAndKeepTheRemainderOnlyWhileNoneHasPassed) {
    struct TickCase {
        uint32_t elapsed;
        int ticks;
        std::vector<uint32_t> delays;
        uint32_t nextReference; // elapsed since the old reference
    };
    // When no tick has passed the reference stays (0), so the time keeps adding up. Once one has,
    // it moves to the present moment and the rest is lost: after 20 ms it lies at 20, not at 16.
    const TickCase cases[] = {
        {0, 0, {1}, 0},   {10, 0, {1, 6}, 0}, {15, 0, {1, 6}, 0},
        {16, 1, {1}, 16}, {20, 1, {1}, 20},   {33, 2, {1}, 33},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.elapsed);
        SetUp();
        const uint32_t reference = g_now;
        g_now = reference + c.elapsed;
        EXPECT_EQ(intr_sysupdate(), c.ticks);
        EXPECT_EQ(g_delays, c.delays);
        // One millisecond more shows where the reference now lies.
        g_now += 16 - c.elapsed % 16;
        const int next = intr_sysupdate();
        // For 20 ms the clock moves 12 on, to 32. From a reference at 20 that is 12 ms and no
        // tick, while one at 16 would give a tick. For 10 ms it moves to 16, a whole tick from the
        // unmoved reference.
        EXPECT_EQ(next, int((g_now - reference - c.nextReference) / 16));
    }
}

TEST_F(Interrpt, TimeBelowATickAddsUpAcrossFrames) {
    const uint32_t reference = g_now;
    g_now = reference + 10;
    EXPECT_EQ(intr_sysupdate(), 0);
    // Had the call at 10 ms moved the reference, only 7 ms would have passed here and the result
    // would be 0.
    g_now = reference + 17;
    EXPECT_EQ(intr_sysupdate(), 1);
}

TEST_F(Interrpt, TicksSurviveTheWrapOfTheMillisecondCount) {
    g_now = 0xFFFFFFF0u;
    // Brings the reference to just below the wrap. From there to 0x10 the unsigned difference is
    // 0x20, or 32 ms, which makes two ticks; a signed or widened subtraction would come out
    // negative.
    intr_sysupdate();
    g_now = 0x10;
    EXPECT_EQ(intr_sysupdate(), 2);
}

} // namespace
