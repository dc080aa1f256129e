// What every node class inherits unless it says otherwise, and the release rule of the tree.

#include "core/document/dom/Event.h"
#include "core/document/dom/Node.h"

namespace Tessaron {

template <> void TreeShared<Node>::deref() {
    // A node in a tree lives on at count 0; the tree's own removal releases it.
    if (--m_refCount <= 0 && !m_parent)
        removedLastRef();
}

template <> void TreeShared<Node>::removedLastRef() {
    // Through the node, not its base at an offset: the same virtual destruction, without GCC's
    // release-build warning of a delete at a nonzero offset.
    delete static_cast<Node*>(this);
}

Node* Node::toNode() {
    return this;
}

void Node::refEventTarget() {
    ref();
}

void Node::derefEventTarget() {
    deref();
}

void* Node::preDispatchEventHandler(Event*) {
    return nullptr;
}

void Node::postDispatchEventHandler(Event*, void*) {}

bool Node::isHTMLElement() const {
    return false;
}

bool Node::isStyledElement() const {
    return false;
}

bool Node::isFrameOwnerElement() const {
    return false;
}

bool Node::isAttributeNode() const {
    return false;
}

bool Node::isCommentNode() const {
    return false;
}

bool Node::isCharacterDataNode() const {
    return false;
}

bool Node::isShadowNode() const {
    return false;
}

Node* Node::shadowParentNode() {
    return nullptr;
}

void Node::finishParsingChildren() {}
void Node::beginParsingChildren() {}
void Node::aboutToUnload() {}
void Node::selectAll() {}
void Node::recalcStyle(StyleChange) {}
void Node::addSubresourceAttributeURLs(Zarn::Vector<KURL>&) const {}

bool Node::sheetLoaded() {
    return true;
}

bool Node::supportsFocus() const {
    return isFocusable();
}

bool Node::canSelectAll() const {
    return false;
}

Clipboard* Event::clipboard() const {
    return nullptr;
}

} // namespace Tessaron
