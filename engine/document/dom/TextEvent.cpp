/*
 * Sets up a UI event that carries a string, at construction or later through initTextEvent.
 */
#include "document/dom/TextEvent.h"

#include "core/platform/EventNames.h"

namespace Tessaron {

TextEvent::TextEvent(PassRefPtr<DOMWindow> view, const String& data)
    : UIEvent(eventNames().textInputEvent(), true, true, view, 0), m_data(data) {}

TextEvent::~TextEvent() = default;

void TextEvent::initTextEvent(const AtomicString& type, bool canBubble, bool cancelable,
                              PassRefPtr<DOMWindow> view, const String& data) {
    if (dispatched())
        return;
    // Only the base fields and the text are set anew; the line-break and back-tab flags keep their
    // values.
    initUIEvent(type, canBubble, cancelable, view, 0);
    m_data = data;
}

bool TextEvent::isTextEvent() const {
    return true;
}

} // namespace Tessaron
