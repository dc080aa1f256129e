/*
 * Keeps the raw pointers between element and frame in step whenever either gets a new partner.
 */
#include "core/document/html/HTMLFrameOwnerElement.h"

#include "core/cache/Frame.h"

namespace Tessaron {

HTMLFrameOwnerElement::~HTMLFrameOwnerElement() {
    // Otherwise the frame would keep pointing at a destroyed element.
    setContentFrame(nullptr);
}

void HTMLFrameOwnerElement::setContentFrame(Frame* frame) {
    if (m_contentFrame == frame)
        return;
    if (m_contentFrame && m_contentFrame->ownerElement() == this)
        m_contentFrame->setOwnerElement(nullptr);
    m_contentFrame = frame;
    if (frame) {
        // A frame taken from another owner must leave that owner without a pointer to it.
        if (HTMLFrameOwnerElement* previous = frame->ownerElement())
            previous->m_contentFrame = nullptr;
        frame->setOwnerElement(this);
    }
}

} // namespace Tessaron
