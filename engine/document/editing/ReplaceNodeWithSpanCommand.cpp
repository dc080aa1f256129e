#include "document/editing/ReplaceNodeWithSpanCommand.h"

#include "core/document/dom/Element.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/platform/HTMLNames.h"
#include "document/dom/NamedNodeMap.h"

namespace Tessaron {

// Puts `newNode` where `nodeToReplace` is and moves the children and attribute copies over. A
// refused insertion stops everything: moving the children into a node outside the tree and then
// removing the old node would take them out of the document.
static void swapInNodePreservingAttributesAndChildren(Node* newNode, Node* nodeToReplace) {
    RefPtr<Node> protectNew(newNode);
    RefPtr<Node> protectOld(nodeToReplace);
    RefPtr<ContainerNode> parent = nodeToReplace->parentNode();
    if (!parent)
        return;
    ExceptionCode ec = 0;
    parent->insertBefore(newNode, nodeToReplace, ec);
    if (ec)
        return;
    if (nodeToReplace->isContainerNode()) {
        RefPtr<Node> child = nodeToReplace->firstChild();
        while (child) {
            RefPtr<Node> next = child->nextSibling();
            newNode->appendChild(child, ec);
            child = next;
        }
    }
    if (newNode->isElementNode() && nodeToReplace->isElementNode()) {
        static_cast<Element*>(newNode)->attributes()->setAttributes(
            *static_cast<Element*>(nodeToReplace)->attributes());
    }
    parent->removeChild(nodeToReplace, ec);
}

ReplaceNodeWithSpanCommand::ReplaceNodeWithSpanCommand(PassRefPtr<Element> element)
    : CompositeEditCommand(documentOf(element.get())), m_elementToReplace(element) {}

ReplaceNodeWithSpanCommand::~ReplaceNodeWithSpanCommand() = default;

void ReplaceNodeWithSpanCommand::doApply() {
    if (!m_elementToReplace || !m_elementToReplace->inDocument())
        return;
    if (!m_spanElement) {
        HTMLNames::init();
        m_spanElement = createHTMLElement(m_elementToReplace->document(), HTMLNames::spanTag);
    }
    swapInNodePreservingAttributesAndChildren(m_spanElement.get(), m_elementToReplace.get());
}

void ReplaceNodeWithSpanCommand::doUnapply() {
    if (!m_spanElement || !m_spanElement->inDocument())
        return;
    swapInNodePreservingAttributesAndChildren(m_elementToReplace.get(), m_spanElement.get());
}

// Redo swaps the kept span in again; there is no record to replay.
void ReplaceNodeWithSpanCommand::doReapply() {
    doApply();
}

} // namespace Tessaron
