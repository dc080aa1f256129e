#pragma once
// The text-input event: the text typed, and whether it stands for a line break or a back tab.

#include "core/document/dom/Event.h"

namespace Tessaron {

class TextEvent final : public UIEvent {
public:
    static PassRefPtr<TextEvent> create() { return adoptRef(new TextEvent); }
    // A bubbling, cancelable text-input event with detail 0.
    static PassRefPtr<TextEvent> create(PassRefPtr<DOMWindow> view, const String& data) {
        return adoptRef(new TextEvent(view, data));
    }
    ~TextEvent() override;

    // Ignored once the event has been dispatched.
    void initTextEvent(const AtomicString& type, bool canBubble, bool cancelable,
                       PassRefPtr<DOMWindow> view, const String& data);

    const String& data() const { return m_data; }
    bool isLineBreak() const { return m_isLineBreak; }
    void setIsLineBreak(bool isLineBreak) { m_isLineBreak = isLineBreak; }
    bool isBackTab() const { return m_isBackTab; }
    void setIsBackTab(bool isBackTab) { m_isBackTab = isBackTab; }

    bool isTextEvent() const override;

private:
    TextEvent() = default;
    TextEvent(PassRefPtr<DOMWindow> view, const String& data);

    String m_data;
    bool m_isLineBreak = false;
    bool m_isBackTab = false;
};

} // namespace Tessaron
