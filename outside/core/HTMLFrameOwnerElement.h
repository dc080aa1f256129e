#pragma once
// The element that shows a child frame (iframe, frame): a focusable element linked to its
// content frame. Neither side counts the other; each clears the link when it goes.

#include "core/Element.h"

namespace Tessaron {

class Frame;

class HTMLFrameOwnerElement final : public HTMLElement {
public:
    static PassRefPtr<HTMLFrameOwnerElement> create(const QualifiedName& tagName,
                                                    Document* document) {
        return adoptRef(new HTMLFrameOwnerElement(tagName, document));
    }
    ~HTMLFrameOwnerElement() override;

    bool isFrameOwnerElement() const override { return true; }
    bool isFocusable() const override { return true; }

    Frame* contentFrame() const { return m_contentFrame; }
    // Links the frame back to this element and unlinks the previous one.
    void setContentFrame(Frame*);

private:
    HTMLFrameOwnerElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}

    Frame* m_contentFrame = nullptr;
};

} // namespace Tessaron
