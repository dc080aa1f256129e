// SDL key events turned into the engine's keyboard events.
#include "graphics/widgets/PlatformKeyboardEvent.h"

#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace Tessaron {

namespace {

constexpr int keypadFirst = SDLK_KP0;      // 256
constexpr int keypadLast = SDLK_KP_EQUALS; // 272

// Virtual key codes by SDL key, 0 where a key has none. Built at compile time and indexed only
// after a bounds check, since an event may carry any value in its key field.
constexpr std::array<uint8_t, SDLK_LAST> makeVirtualKeyTable() {
    std::array<uint8_t, SDLK_LAST> table{};
    for (int key : {8, 9, 12, 13, 19, 27, 32})
        table[key] = static_cast<uint8_t>(key);
    for (int key = '0'; key <= '9'; ++key)
        table[key] = static_cast<uint8_t>(key);
    for (int key = 'a'; key <= 'z'; ++key)
        table[key] = static_cast<uint8_t>(key - 'a' + 'A');
    // Shifted signs take the code of the key that types them.
    table['"'] = 222;
    table['$'] = '4';
    table['@'] = '2';
    table['*'] = '8';
    table['('] = '9';
    table[')'] = '0';
    table['+'] = table['='] = 187;
    table[','] = table['<'] = 188;
    table['-'] = table['_'] = 189;
    table['.'] = table['>'] = 190;
    table['/'] = table['?'] = 191;
    table[':'] = table[';'] = 186;
    table['\\'] = 220;
    table[SDLK_DELETE] = 46;
    for (int key = SDLK_KP0; key <= SDLK_KP9; ++key)
        table[key] = static_cast<uint8_t>(96 + key - SDLK_KP0);
    table[SDLK_KP_PERIOD] = 110;
    table[SDLK_KP_DIVIDE] = 111;
    table[SDLK_KP_MULTIPLY] = 106;
    table[SDLK_KP_MINUS] = 109;
    table[SDLK_KP_PLUS] = 107;
    table[SDLK_UP] = 38;
    table[SDLK_DOWN] = 40;
    table[SDLK_RIGHT] = 39;
    table[SDLK_LEFT] = 37;
    table[SDLK_INSERT] = 45;
    table[SDLK_HOME] = 36;
    table[SDLK_END] = 35;
    table[SDLK_PAGEUP] = 33;
    table[SDLK_PAGEDOWN] = 34;
    for (int key = SDLK_F1; key <= SDLK_F12; ++key)
        table[key] = static_cast<uint8_t>(112 + key - SDLK_F1);
    table[SDLK_NUMLOCK] = 144;
    table[SDLK_CAPSLOCK] = 20;
    table[SDLK_SCROLLOCK] = 145;
    table[SDLK_RSHIFT] = table[SDLK_LSHIFT] = 16;
    table[SDLK_RCTRL] = table[SDLK_LCTRL] = 17;
    table[SDLK_RALT] = table[SDLK_LALT] = table[SDLK_MENU] = 18;
    table[SDLK_RMETA] = table[SDLK_RSUPER] = 92;
    table[SDLK_LMETA] = table[SDLK_LSUPER] = 91;
    table[SDLK_HELP] = 47;
    table[SDLK_PRINT] = 42;
    return table;
}

int windowsKeyCodeForSDLKeyCode(int key) {
    static constexpr std::array<uint8_t, SDLK_LAST> table = makeVirtualKeyTable();
    if (key < 0 || key >= static_cast<int>(table.size()))
        return 0;
    return table[key];
}

const char* namedKeyIdentifier(int key) {
    static constexpr const char* functionKeys[] = {"F1",  "F2",  "F3",  "F4",  "F5",
                                                   "F6",  "F7",  "F8",  "F9",  "F10",
                                                   "F11", "F12", "F13", "F14", "F15"};
    if (key >= SDLK_F1 && key <= SDLK_F15)
        return functionKeys[key - SDLK_F1];
    switch (key) {
    case SDLK_CLEAR:
        return "Clear";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "Enter";
    case SDLK_PAUSE:
        return "Pause";
    case SDLK_DELETE:
        return "U+00007F";
    case SDLK_UP:
        return "Up";
    case SDLK_DOWN:
        return "Down";
    case SDLK_RIGHT:
        return "Right";
    case SDLK_LEFT:
        return "Left";
    case SDLK_INSERT:
        return "Insert";
    case SDLK_HOME:
        return "Home";
    case SDLK_END:
        return "End";
    case SDLK_PAGEUP:
        return "PageUp";
    case SDLK_PAGEDOWN:
        return "PageDown";
    case SDLK_RALT:
    case SDLK_LALT:
    case SDLK_MENU:
        return "Alt";
    case SDLK_HELP:
        return "Help";
    default:
        return nullptr;
    }
}

// The character a key types unshifted maps to its capital: a-z and the Latin-1 letters.
unsigned unicodeForKeyIdentifier(int key) {
    if ((key >= 'a' && key <= 'z') || (key >= SDLK_WORLD_64 && key <= SDLK_WORLD_94))
        return static_cast<unsigned>(key - 32);
    if (key == 956) // Greek small mu: the micro sign's key.
        return 0xB5;
    return static_cast<unsigned>(key);
}

// The key and modifier fields as the ints they are in memory: an event from outside may hold
// values that no enumerator names, which C++ may not load as the enum types.
int rawKey(const SDL_keysym& keysym) {
    static_assert(sizeof keysym.sym == sizeof(int));
    int key;
    std::memcpy(&key, &keysym.sym, sizeof key);
    return key;
}

unsigned rawModifiers(const SDL_keysym& keysym) {
    static_assert(sizeof keysym.mod == sizeof(unsigned));
    unsigned mod;
    std::memcpy(&mod, &keysym.mod, sizeof mod);
    return mod;
}

} // namespace

String keyIdentifierForSDLKeyCode(int key) {
    if (const char* name = namedKeyIdentifier(key))
        return String(name);
    return String::format("U+%04X", unicodeForKeyIdentifier(key));
}

PlatformKeyboardEvent::PlatformKeyboardEvent(SDL_KeyboardEvent* event)
    : m_type(event->state == SDL_PRESSED ? KeyDown : KeyUp), m_autoRepeat(false),
      m_balEventKey(event) {
    const SDL_keysym& keysym = event->keysym;
    int key = rawKey(keysym);
    m_windowsVirtualKeyCode = windowsKeyCodeForSDLKeyCode(key);
    m_isKeypad = key >= keypadFirst && key <= keypadLast;

    // Only the left Alt and Meta bits count: on many layouts the right Alt key is AltGr.
    unsigned mod = rawModifiers(keysym);
    m_shiftKey = mod & (KMOD_LSHIFT | KMOD_RSHIFT);
    m_ctrlKey = mod & (KMOD_LCTRL | KMOD_RCTRL);
    m_altKey = mod & KMOD_LALT;
    m_metaKey = mod & KMOD_LMETA;

    const UChar characters[2] = {keysym.unicode, 0};
    m_text = String(characters);
    m_unmodifiedText = m_text;
    m_keyIdentifier = keyIdentifierForSDLKeyCode(key);
}

void PlatformKeyboardEvent::disambiguateKeyDownEvent(Type type, bool backwardCompatibilityMode) {
    m_type = type;
    if (backwardCompatibilityMode)
        return;
    if (type == RawKeyDown) {
        m_text = String();
        m_unmodifiedText = String();
    } else {
        m_keyIdentifier = String();
        m_windowsVirtualKeyCode = 0;
    }
}

bool PlatformKeyboardEvent::currentCapsLockState() {
    return false;
}

} // namespace Tessaron
