/*
 * Builds a range from two boundary points and copies the content between them into a new fragment.
 * The constructor normalises both ends and puts them in order, which the copying relies on.
 * cloneContents deals with two ends in one text node by itself; otherwise it finds the deepest
 * container holding both and lets cloneChildrenInRange walk its children, recursing where a child
 * holds an end. A NodeCopies, when given, learns which original each copy came from.
 */
#include "core/document/dom/Range.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/LivePosition.h"
#include "core/document/editing/VisibleUnits.h"

namespace Tessaron {

namespace {

bool appendClone(ContainerNode* parent, PassRefPtr<Node> child) {
    ExceptionCode ec = 0;
    parent->appendChild(child, ec);
    return !ec;
}

// The places among the children of `container` that lie in [start, end], from..to.
void placesInRange(Node* container, const Position& start, const Position& end, int& from,
                   int& to) {
    int count = static_cast<int>(container->childNodeCount());
    from = 0;
    // With start inside the first child and end inside the second, place 0 lies before start and
    // place 2 after end, so from and to both come out as 1.
    while (from <= count && comparePositions(start, Position(container, from)) > 0)
        ++from;
    to = count;
    while (to >= from && comparePositions(Position(container, to), end) > 0)
        --to;
}

// Copies the children of `container` that meet [start, end] into `out`, noting each copy.
void cloneChildrenInRange(ContainerNode* out, Node* container, const Position& start,
                          const Position& end, NodeCopies* copies) {
    if (copies) {
        int from, to;
        placesInRange(container, start, end, from, to);
        copies->addPart(container, out, from, to);
    }
    for (Node* child = container->firstChild(); child; child = child->nextSibling()) {
        if (comparePositions(positionAfterNode(child), start) <= 0)
            continue;
        // Siblings come in document order, so nothing after this one can meet the range.
        if (comparePositions(positionBeforeNode(child), end) >= 0)
            break;
        if (child->isCharacterDataNode()) {
            const String& data = static_cast<CharacterData*>(child)->data();
            // Only a text node that holds an end is cut: start offset 2 in five characters gives
            // from 2, to 5 and a copy of three.
            unsigned from = child == start.node() ? start.offset() : 0;
            unsigned to = child == end.node() ? end.offset() : data.length();
            if (from >= to)
                continue;
            RefPtr<Node> copy = child->cloneNode(false);
            ExceptionCode ec = 0;
            static_cast<CharacterData*>(copy.get())->setData(data.substring(from, to - from), ec);
            if (copies)
                copies->addPart(child, copy.get(), static_cast<int>(from), static_cast<int>(to));
            appendClone(out, copy.release());
            continue;
        }
        // A child with no end inside lies wholly in the range and is cloned deep; one that holds
        // an end is cloned bare and filled by the recursion.
        bool holdsAnEnd = child->contains(start.node()) || child->contains(end.node());
        RefPtr<Node> copy = child->cloneNode(!holdsAnEnd);
        if (holdsAnEnd && copy->isContainerNode())
            cloneChildrenInRange(static_cast<ContainerNode*>(copy.get()), child, start, end,
                                 copies);
        else if (copies)
            copies->addWhole(child, copy.get());
        appendClone(out, copy.release());
    }
}

} // namespace

Range::Range(Document* document, const Position& start, const Position& end)
    : m_document(document), m_start(rangeCompliantEquivalent(start)),
      m_end(rangeCompliantEquivalent(end)) {
    if (comparePositions(m_start, m_end) > 0)
        m_end = m_start;
}

PassRefPtr<Range> Range::create(Document* document, const Position& start, const Position& end) {
    return adoptRef(new Range(document, start, end));
}

PassRefPtr<DocumentFragment> Range::cloneContents(NodeCopies* copies) const {
    RefPtr<DocumentFragment> fragment = m_document->createDocumentFragment();
    if (m_start.isNull() || m_end.isNull() || collapsed())
        return fragment.release();
    // Needs no container, so text without a parent can be copied too.
    if (m_start.node() == m_end.node() && m_start.node()->isCharacterDataNode()) {
        Node* node = m_start.node();
        const String& data = static_cast<CharacterData*>(node)->data();
        RefPtr<Node> copy = node->cloneNode(false);
        ExceptionCode ec = 0;
        // The constructor has put the ends in order, so this length is not negative.
        static_cast<CharacterData*>(copy.get())
            ->setData(data.substring(m_start.offset(), m_end.offset() - m_start.offset()), ec);
        if (copies)
            copies->addPart(node, copy.get(), m_start.offset(), m_end.offset());
        appendClone(fragment.get(), copy.release());
        return fragment.release();
    }
    // The deepest container that holds both ends.
    Node* common =
        m_start.node()->isCharacterDataNode() ? m_start.node()->parentNode() : m_start.node();
    // Ends in separate trees share no container; common becomes null and the fragment stays empty.
    while (common && !common->contains(m_end.node()))
        common = common->parentNode();
    if (common)
        cloneChildrenInRange(fragment.get(), common, m_start, m_end, copies);
    return fragment.release();
}

} // namespace Tessaron
