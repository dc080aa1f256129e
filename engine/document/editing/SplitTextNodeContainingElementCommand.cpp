/*
 * Splits a text node and then the inline element around it, so that the two parts of the text end
 * up in separate elements. The text split must come first, because its result marks where the
 * element is divided.
 */
#include "document/editing/SplitTextNodeContainingElementCommand.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Element.h"
#include "core/document/rendering/RenderObject.h"

namespace Tessaron {

SplitTextNodeContainingElementCommand::SplitTextNodeContainingElementCommand(PassRefPtr<Text> text,
                                                                             int offset)
    : CompositeEditCommand(documentOf(text.get())), m_text(text), m_offset(offset) {}

SplitTextNodeContainingElementCommand::~SplitTextNodeContainingElementCommand() = default;

void SplitTextNodeContainingElementCommand::doApply() {
    if (!m_text)
        return;
    // The original node keeps the text from the offset on, so it can serve below as the child to
    // split before.
    splitTextNode(m_text, m_offset);

    ContainerNode* parentNode = m_text->parentNode();
    if (!parentNode || !parentNode->isElementNode())
        return;
    RefPtr<Element> parent = static_cast<Element*>(parentNode);
    RenderObject* parentRenderer = parent->renderer();
    RefPtr<Element> elementToSplit = parent;
    // A parent that is not inline, or has no renderer, is not split itself: its contents are
    // wrapped and the wrapper is split instead.
    if (!parentRenderer || !parentRenderer->isInline()) {
        wrapContentsInDummySpan(parent);
        Node* firstChild = parent->firstChild();
        if (!firstChild || !firstChild->isElementNode())
            return;
        elementToSplit = static_cast<Element*>(firstChild);
    }
    splitElement(elementToSplit, m_text);
}

} // namespace Tessaron
