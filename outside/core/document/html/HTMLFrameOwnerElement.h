#pragma once
// Stand-in: the frame owner's focusability and its two-way link with the content frame.
// The base of the elements that show a child frame (iframe, frame; HTMLFrameElementBase): a
// focusable element linked to its content frame. Neither side counts the other; each clears the
// link when it goes.

#include "core/document/dom/Element.h"

namespace Tessaron {

class Frame;

class HTMLFrameOwnerElement : public HTMLElement {
public:
    ~HTMLFrameOwnerElement() override;

    bool isFrameOwnerElement() const override { return true; }
    bool isFocusable() const override { return true; }

    Frame* contentFrame() const { return m_contentFrame; }
    // Links the frame back to this element and unlinks the previous one.
    void setContentFrame(Frame*);

protected:
    HTMLFrameOwnerElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}

private:
    Frame* m_contentFrame = nullptr;
};

} // namespace Tessaron
