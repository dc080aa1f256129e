#pragma once
// PlatformKeyboardEvent: an SDL key event as the engine's event handling reads it: the type,
// the typed text, the DOM key identifier, the Windows-style virtual key code and the modifiers.

#include "core/platform/text/String.h"

struct SDL_KeyboardEvent;

namespace Tessaron {

class PlatformKeyboardEvent {
public:
    enum Type { KeyDown, KeyUp, RawKeyDown, Char };

    // Keeps a pointer to the event, which must outlive this one.
    explicit PlatformKeyboardEvent(SDL_KeyboardEvent*);

    Type type() const { return m_type; }
    // Unless in backward-compatibility mode, a raw key-down loses its texts and any other type
    // its key identifier and virtual key code.
    void disambiguateKeyDownEvent(Type, bool backwardCompatibilityMode = false);

    String text() const { return m_text; }
    String unmodifiedText() const { return m_unmodifiedText; }
    String keyIdentifier() const { return m_keyIdentifier; }
    bool isAutoRepeat() const { return m_autoRepeat; }
    int windowsVirtualKeyCode() const { return m_windowsVirtualKeyCode; }
    bool isKeypad() const { return m_isKeypad; }
    bool shiftKey() const { return m_shiftKey; }
    bool ctrlKey() const { return m_ctrlKey; }
    bool altKey() const { return m_altKey; }
    bool metaKey() const { return m_metaKey; }

    static bool currentCapsLockState();

    SDL_KeyboardEvent* balEventKey() const { return m_balEventKey; }

private:
    Type m_type;
    String m_text;
    String m_unmodifiedText;
    String m_keyIdentifier;
    bool m_autoRepeat;
    int m_windowsVirtualKeyCode;
    bool m_isKeypad;
    bool m_shiftKey;
    bool m_ctrlKey;
    bool m_altKey;
    bool m_metaKey;
    SDL_KeyboardEvent* m_balEventKey;
};

// The DOM key identifier: a name such as "Enter" or "F5", else "U+" and four or more hex digits.
// Takes any int, as SDL keys are, so values no SDLKey names are well defined too.
String keyIdentifierForSDLKeyCode(int sdlKey);

} // namespace Tessaron
