// Game keys are SDL key symbols folded to 7 bits; Escape is code 1 and the mouse buttons stand
// for one player's keys 106 (left), 108 (right) and 105 (middle, or both together).
#include "apps/interrpt.h"

#include "targetos/game.h"

#include <SDL/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

unsigned char keyb[INTERRPT_KEYS];
unsigned char last_keys[INTERRPT_LAST_KEYS];

namespace {

constexpr int kEscapeCode = 1;
constexpr int kMouseBoth = 105;
constexpr int kMouseLeft = 106;
constexpr int kMouseRight = 108;

// Keys '1' to '4' switch a player between the computer and a person; the player's keys are let
// go so that none stays held across the switch.
constexpr int kPlayerKeys[4][3] = {{20, 19, 17}, {97, 100, 119}, {106, 108, 105}, {4, 6, 8}};

// When the last tick was counted, in SDL_GetTicks milliseconds. Unsigned, so the difference
// stays right across the 49-day wrap of the millisecond count.
uint32_t lastTick = 0;

void press(int code) {
    addkey(code);
}

void release(int code) {
    addkey(code | INTERRPT_RELEASE);
}

bool held(int code) {
    return keyb[code] != 0;
}

void switchPlayer(int player, bool keyUp) {
    if (keyUp)
        ai[player] = !ai[player];
    for (int code : kPlayerKeys[player])
        keyb[code] = 0;
}

void onKey(const SDL_KeyboardEvent& key, bool down) {
    const int symbol = key.keysym.sym;
    if (symbol >= SDLK_1 && symbol <= SDLK_4) {
        switchPlayer(symbol - SDLK_1, !down);
    } else if (symbol == SDLK_ESCAPE) {
        down ? press(kEscapeCode) : release(kEscapeCode);
    } else if (symbol == SDLK_F10) {
        if (down)
            fs_toggle();
    } else if (symbol == SDLK_F12) {
        if (down) {
            SDL_Quit();
            std::exit(1);
        }
    } else {
        const int code = symbol & 0x7F;
        down ? press(code) : release(code);
    }
}

// The middle button, or the second of left and right, is the player's third key.
bool isBothButton(const SDL_MouseButtonEvent& button) {
    return (button.button == SDL_BUTTON_RIGHT && held(kMouseLeft)) ||
           (button.button == SDL_BUTTON_LEFT && held(kMouseRight)) ||
           button.button == SDL_BUTTON_MIDDLE;
}

void onMouseDown(const SDL_MouseButtonEvent& button) {
    if (isBothButton(button))
        press(kMouseBoth);
    if (button.button == SDL_BUTTON_LEFT)
        press(kMouseLeft);
    else if (button.button == SDL_BUTTON_RIGHT)
        press(kMouseRight);
}

// Letting go of one of two held buttons ends the third key and holds the other button's key
// again, since the third key had taken its place.
void onMouseUp(const SDL_MouseButtonEvent& button) {
    if (isBothButton(button))
        release(kMouseBoth);
    if (button.button == SDL_BUTTON_LEFT) {
        if (held(kMouseBoth) &&
            (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_RIGHT)))
            press(kMouseRight);
        release(kMouseLeft);
    } else if (button.button == SDL_BUTTON_RIGHT) {
        if (held(kMouseBoth) && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_LEFT)))
            press(kMouseLeft);
        release(kMouseRight);
    }
}

int ticksPassed() {
    SDL_Delay(1);
    const uint32_t now = SDL_GetTicks();
    const uint32_t elapsed = now - lastTick;
    if (elapsed == 0)
        return 0;
    const uint32_t ticks = elapsed / INTERRPT_TICK_MS;
    if (ticks == 0) {
        // Less than a tick: give the time back and let it add up for the next frame.
        SDL_Delay(6);
        return 0;
    }
    lastTick = now;
    return int(ticks);
}

} // namespace

extern "C" {

int hook_keyb_handler(void) {
    SDL_EnableUNICODE(1);
    std::memset(last_keys, 0, sizeof last_keys);
    return 0;
}

void remove_keyb_handler(void) {}

int addkey(int code) {
    // The low byte keys the table, so no code reaches past its 256 entries.
    const unsigned char key = static_cast<unsigned char>(code);
    if (code & INTERRPT_RELEASE) {
        keyb[key] = 0;
        return 0;
    }
    keyb[key] = 1;
    std::memmove(last_keys + 1, last_keys, INTERRPT_LAST_KEYS - 2);
    last_keys[0] = key;
    return 0;
}

int key_pressed(int code) {
    return keyb[static_cast<unsigned char>(code)];
}

int intr_sysupdate(void) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            onKey(event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.state == SDL_PRESSED)
                onMouseDown(event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.state == SDL_RELEASED)
                onMouseUp(event.button);
            break;
        default:
            break;
        }
    }
    return ticksPassed();
}

} // extern "C"
