/*
 * Wraps an element's children in one span and undoes this by moving them back. Both directions
 * walk a snapshot, because appending a child to its new parent takes it out of the list being
 * read. m_applied makes an undo without a finished apply do nothing.
 */
#include "document/editing/WrapContentsInDummySpanCommand.h"

#include "core/document/dom/Element.h"
#include "core/document/editing/EditingHelpers.h"

namespace Tessaron {

WrapContentsInDummySpanCommand::WrapContentsInDummySpanCommand(PassRefPtr<Element> element)
    : SimpleEditCommand(documentOf(element.get())), m_element(element) {}

WrapContentsInDummySpanCommand::~WrapContentsInDummySpanCommand() = default;

void WrapContentsInDummySpanCommand::doApply() {
    if (!m_element)
        return;
    NodeSnapshot children;
    snapshotChildren(m_element.get(), nullptr, children);
    if (!m_dummySpan)
        m_dummySpan = createStyleSpanElement(document());
    ExceptionCode ec = 0;
    for (const RefPtr<Node>& child : children)
        m_dummySpan->appendChild(child, ec);
    m_element->appendChild(m_dummySpan, ec);
    m_applied = true;
}

void WrapContentsInDummySpanCommand::doUnapply() {
    if (!m_applied)
        return;
    m_applied = false;
    NodeSnapshot children;
    snapshotChildren(m_dummySpan.get(), nullptr, children);
    ExceptionCode ec = 0;
    for (const RefPtr<Node>& child : children)
        m_element->appendChild(child, ec);
    // The span is empty by now. It leaves the tree, but m_dummySpan still holds it for a redo.
    m_dummySpan->remove(ec);
}

} // namespace Tessaron
