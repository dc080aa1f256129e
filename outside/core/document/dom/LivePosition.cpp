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

} // namespace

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
    if (m_place.isNull() || m_place.node()->inDocument() || m_left.isNull())
        return m_place;
    return m_left;
}

void LivePosition::childInserted(ContainerNode* parent, int index) {
    m_place = afterInsertion(m_place, parent, index, m_affinity);
    m_left = afterInsertion(m_left, parent, index, m_affinity);
    if (m_place.node() == parent) {
        m_takenBefore = nullptr;
        m_takenAfter = nullptr;
    }
}

void LivePosition::childWillBeRemoved(ContainerNode* parent, Node* child, int index) {
    m_left = afterRemoval(m_left, parent, child, index);
    if (m_place.node() == parent) {
        if (index == m_place.offset() - 1)
            m_takenBefore = child;
        else if (index == m_place.offset() && !m_takenAfter)
            m_takenAfter = child;
        m_place = afterRemoval(m_place, parent, child, index);
    } else if (parent->inDocument() && child->contains(m_place.node()))
        m_left = child == m_place.node() ? besideTakenChild(Position(parent, index))
                                         : Position(parent, index);
}

// The place's node leaving the document, emptied: the place goes with the child taken out beside
// it that is still in the document, and is kept there from now on; else where the node left.
Position LivePosition::besideTakenChild(const Position& left) {
    if (m_place.node()->hasChildNodes())
        return left;
    Node* before = m_takenBefore && m_takenBefore->inDocument() ? m_takenBefore.get() : nullptr;
    Node* after = m_takenAfter && m_takenAfter->inDocument() ? m_takenAfter.get() : nullptr;
    if (!before && !after)
        return left;
    if (before && (m_affinity == UPSTREAM || !after))
        m_place = Position(before->parentNode(), static_cast<int>(before->nodeIndex()) + 1);
    else
        m_place = Position(after->parentNode(), static_cast<int>(after->nodeIndex()));
    m_takenBefore = nullptr;
    m_takenAfter = nullptr;
    return Position();
}

void LivePosition::carry(Node* node, int from, int to, Node* target, int shift) {
    if (m_place.node() != node || m_place.offset() < from || m_place.offset() > to ||
        (m_place.offset() == to && m_affinity == DOWNSTREAM))
        return;
    m_place = Position(target, m_place.offset() + shift);
    m_left = Position();
    m_takenBefore = nullptr;
    m_takenAfter = nullptr;
}

void LivePosition::textReplaced(CharacterData* text, int offset, int count, int length) {
    m_place = afterTextChange(m_place, text, offset, count, length, m_affinity);
    m_left = afterTextChange(m_left, text, offset, count, length, m_affinity);
}

} // namespace Tessaron
