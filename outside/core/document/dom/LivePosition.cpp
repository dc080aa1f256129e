#include "core/document/dom/LivePosition.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Document.h"

namespace Tessaron {

namespace {

// A child inserted at `index` of `parent`: a point after it moves on, and one at it kept
// downstream.
Position afterInsertion(const Position& point, const ContainerNode* parent, int index,
                        EAffinity affinity) {
    if (point.node() != parent || point.offset() < index ||
        (point.offset() == index && affinity == UPSTREAM))
        return point;
    return Position(point.node(), point.offset() + 1);
}

// The child at `index` of `parent` about to go: a point after it moves back, one inside it goes
// to where it was.
Position afterRemoval(const Position& point, ContainerNode* parent, const Node* child, int index) {
    if (point.node() == parent)
        return point.offset() > index ? Position(point.node(), point.offset() - 1) : point;
    if (child->contains(point.node()))
        return Position(parent, index);
    return point;
}

// `count` units at `offset` replaced by `length` units; units inserted at a point kept
// downstream go before it.
Position afterTextChange(const Position& point, const CharacterData* text, int offset, int count,
                         int length, EAffinity affinity) {
    if (point.node() != text || point.offset() < offset)
        return point;
    if (point.offset() == offset)
        return !count && affinity == DOWNSTREAM ? Position(point.node(), offset + length) : point;
    if (point.offset() <= offset + count)
        return Position(point.node(), offset);
    return Position(point.node(), point.offset() + length - count);
}

// The place just before (or after) `node` among its parent's children.
Position besideNode(Node* node, bool after) {
    ContainerNode* parent = node->parentNode();
    if (!parent)
        return Position();
    return Position(parent, static_cast<int>(node->nodeIndex()) + (after ? 1 : 0));
}

// The places a node holds: its characters' or its children's offsets.
int lastOffset(const Node* node) {
    return node->isCharacterDataNode() ? node->maxCharacterOffset()
                                       : static_cast<int>(node->childNodeCount());
}

} // namespace

void NodeCopies::addWhole(Node* original, Node* copy) {
    m_copies.append(Copy{original, copy, 0, lastOffset(original), true});
}

void NodeCopies::addPart(Node* original, Node* copy, int from, int to) {
    m_copies.append(Copy{original, copy, from, to, false});
}

Node* NodeCopies::copyOf(Node* node, int& from, int& to, bool& whole) const {
    for (const Copy& entry : m_copies) {
        if (entry.original == node) {
            from = entry.from;
            to = entry.to;
            whole = entry.whole;
            return entry.copy.get();
        }
    }
    // Below a whole copy, the same path of child indexes leads down the copy.
    for (const Copy& entry : m_copies) {
        if (!entry.whole || !entry.original->contains(node))
            continue;
        Zarn::Vector<unsigned> path;
        for (Node* n = node; n != entry.original; n = n->parentNode())
            path.append(n->nodeIndex());
        Node* copy = entry.copy.get();
        for (size_t i = path.size(); copy && i > 0; --i)
            copy = copy->childNode(path[i - 1]);
        if (!copy)
            return nullptr;
        from = 0;
        to = lastOffset(copy);
        whole = true;
        return copy;
    }
    return nullptr;
}

LivePosition::LivePosition(const Position& position, EAffinity affinity)
    : m_place(position), m_affinity(affinity) {
    if (Node* node = m_place.node())
        node->document()->registerLivePosition(this);
}

LivePosition::~LivePosition() {
    if (Node* node = m_place.node())
        node->document()->unregisterLivePosition(this);
}

Position LivePosition::position() const {
    if (m_place.isNull())
        return m_place;
    if (!m_place.node()->inDocument() && !m_left.isNull())
        return m_left;
    if (m_beside != Beside::None)
        return besideNode(m_place.node(), m_beside == Beside::After);
    return m_place;
}

void LivePosition::childInserted(ContainerNode* parent, int index) {
    if (m_beside == Beside::None)
        m_place = afterInsertion(m_place, parent, index, m_affinity);
    m_left = afterInsertion(m_left, parent, index, m_affinity);
}

void LivePosition::childWillBeRemoved(ContainerNode* parent, Node* child, int index) {
    m_left = afterRemoval(m_left, parent, child, index);
    if (m_place.node() == parent && m_beside == Beside::None)
        m_place = afterRemoval(m_place, parent, child, index);
    else if (parent->inDocument() && child->contains(m_place.node()))
        m_left = Position(parent, index);
}

void LivePosition::textReplaced(CharacterData* text, int offset, int count, int length) {
    if (m_beside == Beside::None)
        m_place = afterTextChange(m_place, text, offset, count, length, m_affinity);
    m_left = afterTextChange(m_left, text, offset, count, length, m_affinity);
}

void LivePosition::followCopies(const NodeCopies& copies) {
    Node* node = m_place.node();
    if (!node || m_beside != Beside::None || !node->inDocument())
        return;
    int offset = m_place.offset();
    int from = 0;
    int to = 0;
    bool whole = false;
    Node* copy = copies.copyOf(node, from, to, whole);
    if (copy && (whole || node->isCharacterDataNode())) {
        if (offset < from || offset > to)
            return;
        m_left = m_place;
        m_place = Position(copy, offset - from);
        return;
    }
    if (!copy || offset < from || offset > to || node->isCharacterDataNode())
        return;
    // Among the children of a part copy: beside the copy of a child next to the place.
    int childFrom = 0;
    int childTo = 0;
    Node* after = node->childNode(static_cast<unsigned>(offset));
    Node* afterCopy = after ? copies.copyOf(after, childFrom, childTo, whole) : nullptr;
    Node* before = offset > 0 ? node->childNode(static_cast<unsigned>(offset - 1)) : nullptr;
    Node* beforeCopy = before ? copies.copyOf(before, childFrom, childTo, whole) : nullptr;
    bool useAfter = afterCopy && (m_affinity == DOWNSTREAM || !beforeCopy);
    if (!useAfter && !beforeCopy)
        return;
    m_left = m_place;
    m_place = Position(useAfter ? afterCopy : beforeCopy, 0);
    m_beside = useAfter ? Beside::Before : Beside::After;
}

} // namespace Tessaron
