#pragma once
// Stand-in: text renderers with their text and line runs; a counter only counts invalidations.
// RenderBR is a line break, RenderTextFragment the text of generated content, RenderCounter a
// counter's text, invalidated when counters change.

#include "core/document/rendering/RenderObject.h"
#include "platform/text/AtomicString.h"

namespace Tessaron {

class InlineTextBox;

class RenderText : public RenderObject {
public:
    RenderText(Node*, const String& text);

    const char* renderName() const override { return "RenderText"; }
    const String& text() const { return m_text; }

    InlineTextBox* firstTextBox() const { return m_firstTextBox; }
    InlineTextBox* lastTextBox() const { return m_lastTextBox; }
    // Appends a run made in the arena; the box stays the renderer's until it is removed.
    void addTextBox(InlineTextBox*);
    void removeTextBox(InlineTextBox*);

protected:
    void willBeDestroyed() override;

private:
    String m_text;
    InlineTextBox* m_firstTextBox = nullptr;
    InlineTextBox* m_lastTextBox = nullptr;
};

class RenderBR : public RenderText {
public:
    explicit RenderBR(Node*);
    const char* renderName() const override { return "RenderBR"; }
    bool isBR() const override { return true; }
};

class RenderTextFragment : public RenderText {
public:
    RenderTextFragment(Node* node, const String& text) : RenderText(node, text) {}
    const char* renderName() const override { return "RenderTextFragment"; }
};

class RenderCounter : public RenderText {
public:
    // `identifier` names the counter whose value is shown.
    RenderCounter(Document*, const AtomicString& identifier);
    const char* renderName() const override { return "RenderCounter"; }
    bool isCounter() const override { return true; }
    const AtomicString& identifier() const { return m_identifier; }
    // The counter's value must be looked up again.
    void invalidate() { ++m_invalidations; }
    int invalidations() const { return m_invalidations; }

private:
    AtomicString m_identifier;
    int m_invalidations = 0;
};

} // namespace Tessaron
