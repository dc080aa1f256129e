// SDL key events as engine keyboard events: the virtual-key and key-identifier tables over
// every SDL key and past both ends, modifiers, texts and key-down disambiguation.
#include "graphics/widgets/PlatformKeyboardEvent.h"

#include "tests/support/TestStrings.h"

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace Tessaron;

namespace {

// Feeds hand-built SDL key events to PlatformKeyboardEvent and checks the type, key codes,
// identifiers, modifiers and texts that come out. This function fills the events, deriving the
// type from the state so that the two agree, and leaves the fields it does not set at zero. Two
// tests sweep a range of keys against expected values worked out here, and the others use literal
// cases, many of them at the edges of a range.
SDL_KeyboardEvent keyEvent(int key, Uint16 unicode = 0, unsigned mod = 0,
                           Uint8 state = SDL_PRESSED) {
    SDL_KeyboardEvent event{};
    event.type = state == SDL_PRESSED ? SDL_KEYDOWN : SDL_KEYUP;
    event.state = state;
    // A corrupted event may carry any value here, so tests store any int.
    int sym = key;
    // Copying bytes avoids casting an out-of-range int to the enum types of these fields. The copy
    // length is that of the int, so both fields must be at least that wide.
    std::memcpy(&event.keysym.sym, &sym, sizeof sym);
    std::memcpy(&event.keysym.mod, &mod, sizeof mod);
    event.keysym.unicode = unicode;
    return event;
}

// Every SDL key with a virtual key code; all others give 0.
const std::map<int, int>& virtualKeyCodes() {
    static const std::map<int, int> codes = [] {
        std::map<int, int> m = {
            {8, 8},     {9, 9},     {12, 12},   {13, 13},   {19, 19},  {27, 27},  {32, 32},
            {34, 222},  {36, 52},   {64, 50},   {42, 56},   {40, 57},  {41, 48},  {43, 187},
            {61, 187},  {44, 188},  {60, 188},  {45, 189},  {95, 189}, {46, 190}, {62, 190},
            {47, 191},  {63, 191},  {58, 186},  {59, 186},  {92, 220}, {127, 46}, {266, 110},
            {267, 111}, {268, 106}, {269, 109}, {270, 107}, {273, 38}, {274, 40}, {275, 39},
            {276, 37},  {277, 45},  {278, 36},  {279, 35},  {280, 33}, {281, 34}, {300, 144},
            {301, 20},  {302, 145}, {303, 16},  {304, 16},  {305, 17}, {306, 17}, {307, 18},
            {308, 18},  {319, 18},  {309, 92},  {312, 92},  {310, 91}, {311, 91}, {315, 47},
            {316, 42},
        };
        // A digit has two keys: 5 is key 53 with code 53, and on the keypad key 261 with code 101.
        for (int digit = 0; digit <= 9; ++digit) {
            m[48 + digit] = 48 + digit;
            m[256 + digit] = 96 + digit;
        }
        for (int letter = 0; letter < 26; ++letter)
            m[97 + letter] = 65 + letter;
        // Stops at F12, key 293 with code 123. Keys 294 to 296 get no entry, so their expected
        // code is 0.
        for (int f = 0; f < 12; ++f)
            m[282 + f] = 112 + f;
        return m;
    }();
    return codes;
}

TEST(PlatformKeyboardEvent, VirtualKeyCodeOfEveryKeyAndPastTheTable) {
    // Starts below zero and ends well past 319, the highest key listed, so a lookup that did not
    // check both ends could read outside its table.
    for (int key = -300; key <= 1100; ++key) {
        SDL_KeyboardEvent event = keyEvent(key);
        auto found = virtualKeyCodes().find(key);
        int expected = found == virtualKeyCodes().end() ? 0 : found->second;
        EXPECT_EQ(PlatformKeyboardEvent(&event).windowsVirtualKeyCode(), expected) << key;
    }
    for (int key : {INT_MIN, INT_MAX, 0x10000}) {
        SDL_KeyboardEvent event = keyEvent(key);
        EXPECT_EQ(PlatformKeyboardEvent(&event).windowsVirtualKeyCode(), 0) << key;
    }
}

TEST(PlatformKeyboardEvent, KeyIdentifierOfEveryKey) {
    // Identifiers that the U+ format below would not give. Key 127 is here for its six hex digits,
    // where the format would give U+007F.
    std::map<int, std::string> named = {
        {12, "Clear"}, {13, "Enter"}, {271, "Enter"},  {19, "Pause"},     {127, "U+00007F"},
        {273, "Up"},   {274, "Down"}, {275, "Right"},  {276, "Left"},     {277, "Insert"},
        {278, "Home"}, {279, "End"},  {280, "PageUp"}, {281, "PageDown"}, {307, "Alt"},
        {308, "Alt"},  {319, "Alt"},  {315, "Help"},
    };
    // Runs to F15, key 296, three further than the virtual key codes go.
    for (int f = 1; f <= 15; ++f)
        named[281 + f] = "F" + std::to_string(f);

    for (int key = 0; key <= 1100; ++key) {
        std::string expected;
        if (auto found = named.find(key); found != named.end()) {
            expected = found->second;
        } else {
            // Both ranges shift down by 32: 97 becomes 65, U+0041, and 233 becomes 201, U+00C9.
            // The second range has no gap, so 247 becomes U+00D7. Keys 223 and 255 lie just
            // outside and keep their numbers.
            bool capital = (key >= 97 && key <= 122) || (key >= 224 && key <= 254);
            // Key 956 is U+03BC, the Greek mu, and is expected as U+00B5, the micro sign.
            int unicode = key == 956 ? 0xB5 : capital ? key - 32 : key;
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "U+%04X", unicode);
            expected = buffer;
        }
        EXPECT_EQ(TestStrings::utf8(keyIdentifierForSDLKeyCode(key)), expected) << key;
    }
}

// Literal results, which do not depend on the rules worked out in the test above. Key 324 keeps
// its number although 224 is shifted, 0x12345 shows a fifth digit, and -1 prints as the unsigned
// value of its 32 bits.
TEST(PlatformKeyboardEvent, KeyIdentifierSpotChecks) {
    const struct {
        int key;
        const char* identifier;
    } cases[] = {
        {119, "U+0057"}, {27, "U+001B"},  {96, "U+0060"},       {123, "U+007B"},
        {223, "U+00DF"}, {224, "U+00C0"}, {254, "U+00DE"},      {255, "U+00FF"},
        {296, "F15"},    {297, "U+0129"}, {323, "U+0143"},      {324, "U+0144"},
        {956, "U+00B5"}, {0, "U+0000"},   {0x12345, "U+12345"}, {-1, "U+FFFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestStrings::utf8(keyIdentifierForSDLKeyCode(c.key)), c.identifier) << c.key;
}

TEST(PlatformKeyboardEvent, PressedLetterWithoutModifiers) {
    SDL_KeyboardEvent sdl = keyEvent(SDLK_a, 'a');
    PlatformKeyboardEvent event(&sdl);
    EXPECT_EQ(event.type(), PlatformKeyboardEvent::KeyDown);
    EXPECT_EQ(event.type(), 0);
    EXPECT_EQ(TestStrings::utf8(event.text()), "a");
    EXPECT_EQ(TestStrings::utf8(event.unmodifiedText()), "a");
    EXPECT_EQ(TestStrings::utf8(event.keyIdentifier()), "U+0041");
    EXPECT_EQ(event.windowsVirtualKeyCode(), 65);
    EXPECT_FALSE(event.isAutoRepeat());
    EXPECT_FALSE(event.isKeypad());
    EXPECT_FALSE(event.shiftKey() || event.ctrlKey() || event.altKey() || event.metaKey());
    // The event hands back the address it was given, so the SDL event has to outlive any use of
    // this pointer.
    EXPECT_EQ(event.balEventKey(), &sdl);
    EXPECT_FALSE(PlatformKeyboardEvent::currentCapsLockState());

    SDL_KeyboardEvent released = keyEvent(SDLK_a, 'a', 0, SDL_RELEASED);
    EXPECT_EQ(PlatformKeyboardEvent(&released).type(), PlatformKeyboardEvent::KeyUp);
}

TEST(PlatformKeyboardEvent, ModifierBits) {
    // Shift and Ctrl count from either side, but Alt and Meta only from the left: KMOD_RALT or
    // KMOD_RMETA alone expects four false values.
    const struct {
        unsigned mod;
        bool shift, ctrl, alt, meta;
    } cases[] = {
        {KMOD_LSHIFT, true, false, false, false},
        {KMOD_RSHIFT, true, false, false, false},
        {KMOD_LCTRL | KMOD_RSHIFT, true, true, false, false},
        {KMOD_RCTRL, false, true, false, false},
        {KMOD_LALT, false, false, true, false},
        {KMOD_RALT, false, false, false, false},
        {KMOD_LMETA, false, false, false, true},
        {KMOD_RMETA, false, false, false, false},
        {KMOD_LSHIFT | KMOD_CAPS, true, false, false, false},
        {KMOD_RSHIFT | KMOD_NUM, true, false, false, false},
        {KMOD_CAPS | KMOD_NUM | KMOD_MODE, false, false, false, false},
        {0xFFFF, true, true, true, true},
    };
    for (const auto& c : cases) {
        SDL_KeyboardEvent sdl = keyEvent(SDLK_x, 'x', c.mod);
        PlatformKeyboardEvent event(&sdl);
        EXPECT_EQ(event.shiftKey(), c.shift) << std::hex << c.mod;
        EXPECT_EQ(event.ctrlKey(), c.ctrl) << std::hex << c.mod;
        EXPECT_EQ(event.altKey(), c.alt) << std::hex << c.mod;
        EXPECT_EQ(event.metaKey(), c.meta) << std::hex << c.mod;
    }
}

TEST(PlatformKeyboardEvent, KeypadKeysAndTheirNeighbours) {
    // The keypad is expected to start at 256 and end at 272, both included. Key 261 gives 96 + 5 =
    // 101. Keys 271 and 272 belong to it but have no virtual key code, so they expect 0.
    const struct {
        int key;
        bool keypad;
        int virtualKey;
        const char* identifier;
    } cases[] = {
        {255, false, 0, "U+00FF"}, {256, true, 96, "U+0100"}, {261, true, 101, "U+0105"},
        {271, true, 0, "Enter"},   {272, true, 0, "U+0110"},  {273, false, 38, "Up"},
    };
    for (const auto& c : cases) {
        SDL_KeyboardEvent sdl = keyEvent(c.key);
        PlatformKeyboardEvent event(&sdl);
        EXPECT_EQ(event.isKeypad(), c.keypad) << c.key;
        EXPECT_EQ(event.windowsVirtualKeyCode(), c.virtualKey) << c.key;
        EXPECT_EQ(TestStrings::utf8(event.keyIdentifier()), c.identifier) << c.key;
    }
}

TEST(PlatformKeyboardEvent, TextIsTheEventsCharacterAndEmptyWithoutOne) {
    SDL_KeyboardEvent none = keyEvent(SDLK_LSHIFT, 0, KMOD_LSHIFT);
    PlatformKeyboardEvent withoutCharacter(&none);
    // Empty but not null, unlike the texts after a plain change to RawKeyDown, which are expected
    // to be null.
    EXPECT_FALSE(withoutCharacter.text().isNull());
    EXPECT_TRUE(withoutCharacter.text().isEmpty());
    EXPECT_FALSE(withoutCharacter.unmodifiedText().isNull());
    EXPECT_TRUE(withoutCharacter.unmodifiedText().isEmpty());

    // The character is already the capital, and unmodifiedText is expected to return it too,
    // without undoing Shift. In UTF-8, U+00C9 is the two bytes C3 89. The key gives the same
    // number by its own route: 233 - 32 = 201, which is C9.
    SDL_KeyboardEvent accented = keyEvent(233, 0x00C9, KMOD_LSHIFT);
    PlatformKeyboardEvent capital(&accented);
    EXPECT_EQ(TestStrings::utf8(capital.text()), "\xC3\x89");
    EXPECT_EQ(TestStrings::utf8(capital.unmodifiedText()), "\xC3\x89");
    EXPECT_EQ(TestStrings::utf8(capital.keyIdentifier()), "U+00C9");
}

TEST(PlatformKeyboardEvent, DisambiguateKeyDown) {
    SDL_KeyboardEvent sdl = keyEvent(SDLK_RETURN, '\r');

    // disambiguateKeyDownEvent changes the event in place, so each case starts from a new one
    // built over the same SDL event.
    PlatformKeyboardEvent raw(&sdl);
    raw.disambiguateKeyDownEvent(PlatformKeyboardEvent::RawKeyDown);
    EXPECT_EQ(raw.type(), PlatformKeyboardEvent::RawKeyDown);
    EXPECT_TRUE(raw.text().isNull());
    EXPECT_TRUE(raw.unmodifiedText().isNull());
    EXPECT_EQ(TestStrings::utf8(raw.keyIdentifier()), "Enter");
    EXPECT_EQ(raw.windowsVirtualKeyCode(), 13);

    PlatformKeyboardEvent character(&sdl);
    // Char is the reverse of RawKeyDown: the text stays, while the identifier becomes null and the
    // code 0.
    character.disambiguateKeyDownEvent(PlatformKeyboardEvent::Char);
    EXPECT_EQ(character.type(), PlatformKeyboardEvent::Char);
    EXPECT_EQ(TestStrings::utf8(character.text()), "\r");
    EXPECT_TRUE(character.keyIdentifier().isNull());
    EXPECT_EQ(character.windowsVirtualKeyCode(), 0);

    PlatformKeyboardEvent compatible(&sdl);
    // With true as the second argument, RawKeyDown keeps the text along with the identifier and
    // code.
    compatible.disambiguateKeyDownEvent(PlatformKeyboardEvent::RawKeyDown, true);
    EXPECT_EQ(compatible.type(), PlatformKeyboardEvent::RawKeyDown);
    EXPECT_EQ(TestStrings::utf8(compatible.text()), "\r");
    EXPECT_EQ(TestStrings::utf8(compatible.keyIdentifier()), "Enter");
    EXPECT_EQ(compatible.windowsVirtualKeyCode(), 13);
}

} // namespace
