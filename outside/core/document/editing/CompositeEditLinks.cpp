// The link steps of CompositeEditCommand: finding the link around a place and pushing links
// that a selection partly holds down around it.

#include "core/document/dom/LivePosition.h"
#include "core/document/editing/CompositeEditCommand.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

// A place inside an island that a push-down splits a link at: the island stays whole on the side
// that is not selected, after it for a start, before it for an end.
Position outsideIslandAway(const Position& place, bool isStart) {
    Node* island = enclosingIsland(place.node());
    if (!island)
        return place;
    return isStart ? positionAfterNode(island) : positionBeforeNode(island);
}

// A place at the end of a node inside `anchor` as the place after it (at the start of one, for an
// end, the place before it), up to the anchor's children: a copy of the anchor then goes around
// what the place ends, keeping the links inside it where they were, not inside them.
Position besideEdgesWithin(const Element* anchor, Position place, bool isStart) {
    while (place.node() != anchor && anchor->contains(place.node())) {
        Node* node = place.node();
        int last = node->isCharacterDataNode() ? node->maxCharacterOffset()
                                               : static_cast<int>(node->childNodeCount());
        // An empty node has no side to stand on: the place stays in it.
        if (!last || (isStart ? place.offset() < last : place.offset() > 0))
            break;
        place = isStart ? positionAfterNode(node) : positionBeforeNode(node);
    }
    return place;
}

// A place at the edge of a text node as the place beside the node; a start inside a text node,
// cut there, as the place before its tail. A place in an element editing does not enter (a br,
// an image) is the place before it at offset 0, after it otherwise.
Position betweenNodes(const Position& place, bool isStart) {
    Node* node = place.node();
    if (!node->isCharacterDataNode()) {
        if (canHaveChildrenForEditing(node) || !node->parentNode())
            return place;
        return place.offset() ? positionAfterNode(node) : positionBeforeNode(node);
    }
    if (place.offset() >= node->maxCharacterOffset() && node->maxCharacterOffset() > 0)
        return positionAfterNode(node);
    if (!place.offset() || isStart)
        return positionBeforeNode(node);
    return place;
}

} // namespace

Element* enclosingAnchorElement(const Position& position) {
    HTMLNames::init();
    for (Node* node = position.node(); node; node = node->parentNode()) {
        if (isLinkElement(node))
            return static_cast<Element*>(node);
    }
    return nullptr;
}

void CompositeEditCommand::pushPartiallySelectedAnchorElementsDown() {
    VisibleSelection original = endingSelection();
    if (original.isNone())
        return;
    Position start = original.start();
    Position end = original.end();
    // Each link around either end, innermost first. One whose whole content the selection holds
    // is held whole (the selection grows to hold the link itself), so that a link made of the
    // selection goes around it, not inside it; one partly selected is pushed down. A link the
    // user may not edit (outside the editable root, or an island) stays as it is.
    Zarn::Vector<RefPtr<Element>> partlySelected;
    for (const Position& place : {original.start(), original.end()}) {
        for (Element* anchor = enclosingAnchorElement(place); anchor;
             anchor = anchor->parentNode()
                          ? enclosingAnchorElement(Position(anchor->parentNode(), 0))
                          : nullptr) {
            bool seen = false;
            for (const RefPtr<Element>& pushed : partlySelected)
                seen |= pushed == anchor;
            if (seen || !isEditableLink(anchor))
                continue;
            bool startInside = anchor->contains(start.node());
            bool endInside = anchor->contains(end.node());
            if (holdsContent(anchor) &&
                (!startInside || !unitBetween(Position(anchor, 0), start)) &&
                (!endInside ||
                 !unitBetween(end, Position(anchor, static_cast<int>(anchor->childNodeCount()))))) {
                if (startInside)
                    start = positionBeforeNode(anchor);
                if (endInside)
                    end = positionAfterNode(anchor);
                continue;
            }
            // Before any link that holds it.
            size_t at = 0;
            while (at < partlySelected.size() && !partlySelected[at]->contains(anchor))
                ++at;
            partlySelected.insert(at, RefPtr<Element>(anchor));
        }
    }
    if (partlySelected.isEmpty()) {
        if (start != original.start() || end != original.end())
            setEndingSelection(VisibleSelection(start, end, original.affinity()));
        return;
    }
    // An end inside a link that holds no content goes with the push-down: it stands beside it.
    auto besideEmptyLinks = [&](Position place, bool isStart) {
        for (Node* node = place.node(); node; node = node->parentNode()) {
            for (const RefPtr<Element>& anchor : partlySelected) {
                if (anchor == node && !holdsContent(node))
                    place = isStart ? positionBeforeNode(node) : positionAfterNode(node);
            }
        }
        return place;
    };
    // The selection follows the content it held, which the push-downs move. Its ends are first
    // put between nodes, text cut there (the end first), so that no copy of a link takes in
    // what lies on the selected side.
    LivePosition cutStart(besideEmptyLinks(outsideIslandAway(start, true), true));
    LivePosition cutEnd(besideEmptyLinks(outsideIslandAway(end, false), false));
    for (const LivePosition* cut : {&cutEnd, &cutStart}) {
        Position place = cut->position();
        if (place.node()->isTextNode() && place.offset() > 0 &&
            place.offset() < place.node()->maxCharacterOffset() &&
            place.node()->isContentEditable())
            splitTextNodeKeepingNodes(static_cast<Text*>(place.node()),
                                      static_cast<unsigned>(place.offset()));
    }
    LivePosition keptStart(betweenNodes(cutStart.position(), true));
    LivePosition keptEnd(betweenNodes(cutEnd.position(), false));
    for (const RefPtr<Element>& anchor : partlySelected) {
        if (anchor->inDocument())
            pushAnchorElementDown(anchor.get(), keptStart, keptEnd);
    }
    Position newStart = keptStart.position();
    Position newEnd = keptEnd.position();
    if (comparePositions(newStart, newEnd) > 0)
        newEnd = newStart;
    setEndingSelection(VisibleSelection(newStart, newEnd, original.affinity()));
}

void CompositeEditCommand::pushAnchorElementDown(Element* anchor, const LivePosition& start,
                                                 const LivePosition& end) {
    RefPtr<Element> protect(anchor);
    // What of the link's content lies before the selection, and what lies after it, goes into
    // copies of the link; then the link itself goes, leaving what the selection holds unlinked.
    // Its children move rather than being copied, so kept places inside them go along.
    Position from = besideEdgesWithin(anchor, start.position(), true);
    if (anchor->contains(from.node())) {
        setEndingSelection(VisibleSelection(Position(anchor, 0), from, DOWNSTREAM));
        applyStyledElement(anchor);
    }
    Position to = besideEdgesWithin(anchor, end.position(), false);
    if (anchor->inDocument() && anchor->contains(to.node())) {
        setEndingSelection(VisibleSelection(
            to, Position(anchor, static_cast<int>(anchor->childNodeCount())), DOWNSTREAM));
        applyStyledElement(anchor);
    }
    if (!anchor->inDocument())
        return;
    carryPlacesWithChildren(anchor, anchor, nullptr, static_cast<int>(anchor->childNodeCount()));
    removeNodePreservingChildren(anchor);
}

} // namespace Tessaron
