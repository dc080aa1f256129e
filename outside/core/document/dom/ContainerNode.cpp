/*
 * Keeps a node's children as a doubly linked list and carries out the changes to it. Insertion
 * checks the new child, takes it from its old parent, links it and notifies its subtree;
 * childrenChanged and the subtree event follow once per call. linkChild and unlinkChild do the
 * pointer work for all changes but teardown. Removal calls willRemove, which may change the tree,
 * so the loops hold their nodes in RefPtrs and check positions again afterwards. A child without
 * outside references lives as long as its parent keeps it.
 */
#include "core/document/dom/ContainerNode.h"

#include "core/document/dom/Document.h"
#include "zarn/Assertions.h"

namespace Tessaron {

namespace {

// Children nobody holds when their parent goes. They are deleted one at a time by the
// outermost teardown, so that a deep tree never deletes itself by recursion.
struct PendingDeletions {
    Zarn::Vector<Node*> nodes;
    // True while the outermost removeAllChildren is deleting; nested calls then only queue their
    // children.
    bool draining = false;
};

PendingDeletions& pendingDeletions() {
    static PendingDeletions pending;
    return pending;
}

bool isFragment(const Node* node) {
    return node->nodeType() == Node::DOCUMENT_FRAGMENT_NODE;
}

// Visits root and its descendants, and never leaves that subtree.
void notifyRemovedFromDocument(Node* root) {
    for (Node* n = root; n; n = n->traverseNextNode(root))
        n->removedFromDocument();
}

} // namespace

ContainerNode::ContainerNode(Document* document, ConstructionType type) : Node(document, type) {}

ContainerNode::~ContainerNode() {
    removeAllChildren();
}

void ContainerNode::removeAllChildren() {
    PendingDeletions& pending = pendingDeletions();
    while (Node* child = m_firstChild) {
        // The list head moves on before the child's own links are cleared, or the rest of the list
        // would be lost.
        m_firstChild = child->nextSibling();
        child->setPreviousSibling(nullptr);
        child->setNextSibling(nullptr);
        child->setParent(nullptr);
        if (child->inDocument())
            notifyRemovedFromDocument(child);
        // A child that is still referenced elsewhere survives as the root of its own detached
        // tree.
        if (child->refCount() <= 0)
            pending.nodes.append(child);
    }
    m_lastChild = nullptr;
    if (pending.draining)
        return;
    pending.draining = true;
    // For a chain A > B > C, A's teardown queues B. Deleting B queues C and returns at the
    // draining test, and this loop then deletes C, so the stack does not grow with the depth.
    while (!pending.nodes.isEmpty())
        delete pending.nodes.takeLast();
    pending.draining = false;
}

// Returns 0 when the child may be added. The order of the tests decides which error wins.
ExceptionCode ContainerNode::checkAddChild(Node* newChild) {
    if (!newChild)
        return NOT_FOUND_ERR;
    if (newChild->document() != document())
        return WRONG_DOCUMENT_ERR;
    // Adding a node to itself or below its own descendant would close a cycle.
    if (newChild == this || isDescendantOf(newChild))
        return HIERARCHY_REQUEST_ERR;
    if (!isFragment(newChild))
        return childAllowed(newChild) ? 0 : HIERARCHY_REQUEST_ERR;
    // A fragment never enters the list itself, so its children are tested instead. All are checked
    // before any moves.
    for (Node* child = newChild->firstChild(); child; child = child->nextSibling()) {
        if (!childAllowed(child))
            return HIERARCHY_REQUEST_ERR;
    }
    return 0;
}

// Makes two nodes adjacent. Null stands for an end of the list, so the first or last child pointer
// is set instead. Putting X between A and B takes two calls: (A, X), then (X, B).
void ContainerNode::setNeighbours(Node* previous, Node* next) {
    ASSERT(!previous || previous->parentNode() == this);
    ASSERT(!next || next->parentNode() == this);
    if (previous)
        previous->setNextSibling(next);
    else
        m_firstChild = next;
    if (next)
        next->setPreviousSibling(previous);
    else
        m_lastChild = previous;
}

void ContainerNode::linkChild(Node* child, Node* next) {
    // A node stays with the document that made it: only its own nodes enter its tree.
    ASSERT(child->document() == document());
    ASSERT(!child->parentNode() && !child->previousSibling() && !child->nextSibling());
    ASSERT(!next || next->parentNode() == this);
    // Comes before the setNeighbours calls, which assert that both nodes already have this parent.
    child->setParent(this);
    Node* previous = next ? next->previousSibling() : m_lastChild;
    setNeighbours(previous, child);
    setNeighbours(child, next);
    document()->childInserted(this, child);
    document()->incDOMTreeVersion();
}

void ContainerNode::unlinkChild(Node* child) {
    ASSERT(child->parentNode() == this);
    ASSERT(child->previousSibling() ? child->previousSibling()->nextSibling() == child
                                    : m_firstChild == child);
    ASSERT(child->nextSibling() ? child->nextSibling()->previousSibling() == child
                                : m_lastChild == child);
    // The document is told while the child still has its parent and siblings, so its old position
    // can still be read.
    document()->childWillBeRemoved(this, child);
    setNeighbours(child->previousSibling(), child->nextSibling());
    child->setPreviousSibling(nullptr);
    child->setNextSibling(nullptr);
    child->setParent(nullptr);
    if (child->inDocument())
        notifyRemovedFromDocument(child);
    document()->incDOMTreeVersion();
}

// Does nothing in a detached tree. Its nodes are notified when the tree's root is inserted into a
// document, because the walk covers the whole subtree.
void ContainerNode::notifyInserted(Node* child) {
    if (!inDocument())
        return;
    for (Node* n = child; n; n = n->traverseNextNode(child))
        n->insertedIntoDocument();
}

bool ContainerNode::insertBefore(PassRefPtr<Node> newChildArg, Node* refChild, ExceptionCode& ec,
                                 bool shouldLazyAttach) {
    ec = 0;
    if (!refChild)
        return appendChild(newChildArg, ec, shouldLazyAttach);
    RefPtr<Node> newChild = newChildArg;
    if ((ec = checkAddChild(newChild.get())))
        return false;
    if (refChild->parentNode() != this) {
        ec = NOT_FOUND_ERR;
        return false;
    }
    // The child already stands where it is wanted, so nothing is removed, linked or reported.
    if (refChild->previousSibling() == newChild || refChild == newChild)
        return true;
    return insertChildren(newChild.get(), refChild, ec);
}

bool ContainerNode::appendChild(PassRefPtr<Node> newChildArg, ExceptionCode& ec, bool) {
    ec = 0;
    RefPtr<Node> newChild = newChildArg;
    if ((ec = checkAddChild(newChild.get())))
        return false;
    if (newChild == m_lastChild)
        return true;
    return insertChildren(newChild.get(), nullptr, ec);
}

// Moves one node, or a fragment's children in order, to the place before nextArg, or to the end
// when that is null. Callers must have run checkAddChild.
bool ContainerNode::insertChildren(Node* newChild, Node* nextArg, ExceptionCode& ec) {
    bool fragment = isFragment(newChild);
    if (fragment && !newChild->firstChild())
        return true;

    RefPtr<ContainerNode> protect(this);
    RefPtr<Node> next = nextArg;
    int childCountDelta = 0;
    RefPtr<Node> child = fragment ? newChild->firstChild() : newChild;
    while (child) {
        // Read before the removal below, which clears the child's sibling links. For a single node
        // it is null and the loop ends after one pass.
        RefPtr<Node> nextChild = fragment ? child->nextSibling() : nullptr;
        if (ContainerNode* oldParent = child->parentNode()) {
            if (!oldParent->removeChild(child.get(), ec))
                return false;
        }
        // What ran during the removal may have moved `next` or `child`, or made this node a
        // descendant of `child`: stop there.
        if ((next && next->parentNode() != this) || child->parentNode())
            break;
        if (isDescendantOf(child.get())) {
            ec = HIERARCHY_REQUEST_ERR;
            break;
        }
        linkChild(child.get(), next.get());
        ++childCountDelta;
        notifyInserted(child.get());
        child = nextChild;
    }
    // One report covers the whole call: a fragment with three children gives a delta of 3. After
    // an early stop, only the nodes really linked are counted.
    if (childCountDelta)
        childrenChanged(false, nullptr, next.get(), childCountDelta);
    dispatchSubtreeModifiedEvent();
    return !ec;
}

bool ContainerNode::removeChild(Node* oldChild, ExceptionCode& ec) {
    ec = 0;
    if (!oldChild || oldChild->parentNode() != this) {
        ec = NOT_FOUND_ERR;
        return false;
    }
    // The code run by willRemove and the notifications could drop the last reference to this node
    // or the child.
    RefPtr<ContainerNode> protect(this);
    RefPtr<Node> child = oldChild;
    child->willRemove();
    // willRemove may have moved the child.
    if (child->parentNode() != this) {
        ec = NOT_FOUND_ERR;
        return false;
    }
    // Read after willRemove, which may have changed the neighbours, and before unlinkChild, which
    // clears them.
    Node* previous = child->previousSibling();
    Node* next = child->nextSibling();
    unlinkChild(child.get());
    childrenChanged(false, previous, next, -1);
    dispatchSubtreeModifiedEvent();
    return true;
}

bool ContainerNode::replaceChild(PassRefPtr<Node> newChildArg, Node* oldChild, ExceptionCode& ec,
                                 bool) {
    ec = 0;
    RefPtr<Node> newChild = newChildArg;
    if (oldChild && oldChild == newChild)
        return true;
    // Checked before the old child is removed, so a refused new child leaves the list as it was.
    if ((ec = checkAddChild(newChild.get())))
        return false;
    if (!oldChild || oldChild->parentNode() != this) {
        ec = NOT_FOUND_ERR;
        return false;
    }

    RefPtr<ContainerNode> protect(this);
    // Marks the place by the node before it; null means the front of the list.
    RefPtr<Node> previous = oldChild->previousSibling();
    if (!removeChild(oldChild, ec))
        return false;
    if (previous && previous->parentNode() != this)
        return true;

    bool fragment = isFragment(newChild.get());
    int childCountDelta = 0;
    RefPtr<Node> child = fragment ? newChild->firstChild() : newChild.get();
    while (child) {
        RefPtr<Node> nextChild = fragment ? child->nextSibling() : nullptr;
        // Already in place (the replaced node's own neighbour): done.
        if (previous && (previous == child || previous == child->previousSibling()))
            break;
        if (ContainerNode* oldParent = child->parentNode()) {
            if (!oldParent->removeChild(child.get(), ec))
                return false;
        }
        if ((previous && previous->parentNode() != this) || child->parentNode())
            break;
        if (isDescendantOf(child.get())) {
            ec = HIERARCHY_REQUEST_ERR;
            break;
        }
        // Replacing B in A B C with a fragment of X and Y links X after A, then makes X the new
        // mark and links Y after it, giving A X Y C.
        linkChild(child.get(), previous ? previous->nextSibling() : m_firstChild);
        ++childCountDelta;
        notifyInserted(child.get());
        previous = child;
        child = nextChild;
    }
    if (childCountDelta)
        childrenChanged(false, nullptr, nullptr, childCountDelta);
    dispatchSubtreeModifiedEvent();
    return !ec;
}

// A short way to append for building trees: it calls neither childrenChanged nor the subtree
// event, and refuses with null a node that has a parent or is a fragment. It returns the new child
// if that can hold children, otherwise this node, so the caller knows where to add next.
ContainerNode* ContainerNode::addChild(PassRefPtr<Node> newChildArg) {
    RefPtr<Node> newChild = newChildArg;
    if (!newChild || newChild->parentNode() || isFragment(newChild.get()) ||
        checkAddChild(newChild.get()))
        return nullptr;
    linkChild(newChild.get(), nullptr);
    notifyInserted(newChild.get());
    if (newChild->isContainerNode())
        return static_cast<ContainerNode*>(newChild.get());
    return this;
}

void ContainerNode::removeChildren() {
    if (!m_firstChild)
        return;
    RefPtr<ContainerNode> protect(this);
    int removed = 0;
    while (m_firstChild) {
        RefPtr<Node> child = m_firstChild;
        child->willRemove();
        // willRemove moved the child away itself; the loop starts over from the current first
        // child and does not count it.
        if (child->parentNode() != this)
            continue;
        unlinkChild(child.get());
        --removed;
    }
    // The delta is negative: removing three children reports -3 once.
    childrenChanged(false, nullptr, nullptr, removed);
    dispatchSubtreeModifiedEvent();
}

void ContainerNode::childrenChanged(bool, Node*, Node*, int childCountDelta) {
    // Leaves before the count is turned into a string when nobody is recording.
    if (!document()->recorder().isActive())
        return;
    DOMRecord record{DOMRecord::ChildrenChanged, this};
    record.value = AtomicString(String::number(childCountDelta));
    document()->record(record, this, nullptr);
}

void ContainerNode::cloneChildNodes(ContainerNode* clone) {
    ExceptionCode ec = 0;
    // Each child is cloned with its own subtree. The first failed append ends the loop, and the
    // clones added before it stay.
    for (Node* n = firstChild(); n && !ec; n = n->nextSibling())
        clone->appendChild(n->cloneNode(true), ec);
}

} // namespace Tessaron
