// The deletion and paragraph-move steps of CompositeEditCommand, over the render-less
// paragraph model of VisibleUnits.h.

#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/LivePosition.h"
#include "core/document/dom/Range.h"
#include "core/document/editing/CompositeEditCommand.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/ReplaceSelectionCommand.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

// A block editing does not enter (a rule): a paragraph of its own, which joins no other.
bool isRule(const Node* node) {
    return isBlockElement(node) && !canHaveChildrenForEditing(node);
}

// The deepest node that holds both.
Node* commonAncestor(Node* a, Node* b) {
    while (a && !a->contains(b))
        a = a->parentNode();
    return a;
}

// Wraps the fragment's content in copies of the elements that give the range [start, end] its
// look from above the range, those that do not also hold `destination`, so that the content
// keeps its look there. The fragment is no part of the document: filling it needs no record.
void wrapInFormattingAround(DocumentFragment* fragment, const Position& start, const Position& end,
                            Node* destination) {
    Node* common = commonAncestor(start.node(), end.node());
    for (Node* node = common && common->isCharacterDataNode() ? common->parentNode() : common;
         node && !node->contains(destination); node = node->parentNode()) {
        if (!givesLook(node) || !fragment->firstChild())
            continue;
        RefPtr<Element> wrapper = static_cast<Element*>(node)->cloneElementWithoutChildren();
        ExceptionCode ec = 0;
        wrapper->appendChild(fragment, ec);
        fragment->appendChild(wrapper.release(), ec);
    }
}

// The caret stop a range's end stands for. A place after a block island or a rule that ends its
// block lies past that paragraph's last stop, and the first stop after it is another block's:
// the end stands for the last stop before it, the island's or the rule's own.
VisiblePosition stopOfRangeEnd(const Position& end) {
    VisiblePosition stop = canonicalPosition(end);
    Node* container = end.node();
    if (stop.isNull() || !container->isContainerNode() || end.offset() <= 0 ||
        comparePositions(stop.deepEquivalent(), end) <= 0)
        return stop;
    Node* before = container->childNode(static_cast<unsigned>(end.offset() - 1));
    while (before && !isRule(before) && !isIsland(before) && !isBlockElement(before) &&
           before->lastChild())
        before = before->lastChild();
    if (!before || !isBlockElement(before) || !(isRule(before) || isIsland(before)))
        return stop;
    Element* block = enclosingBlockFlowElement(VisiblePosition(end));
    if (!block || block->contains(stop.deepEquivalent().node()))
        return stop;
    VisiblePosition last = lastPositionInNode(before);
    return last.isNull() ? stop : last;
}

// Takes out of the fragment its outermost links to `target`, keeping their content: it goes
// inside such a link already, and a link holds no link. A link inside another in the fragment
// stays, so that its content keeps the innermost link it had.
void unwrapLinksTo(DocumentFragment* fragment, const AtomicString& target) {
    NodeSnapshot links;
    for (Node* node = fragment->firstChild(); node;) {
        if (!isLinkElement(node)) {
            node = node->traverseNextNode(fragment);
            continue;
        }
        if (static_cast<Element*>(node)->getAttribute(hrefAttr) == target)
            links.append(node);
        node = node->traverseNextSibling(fragment);
    }
    for (const RefPtr<Node>& link : links) {
        ContainerNode* parent = link->parentNode();
        ExceptionCode ec = 0;
        while (Node* child = link->firstChild())
            parent->insertBefore(child, link.get(), ec);
        parent->removeChild(link.get(), ec);
    }
}

// Where moved content goes in at `place`: after the inline elements that end there, as it brings
// its own look, but inside those that also held it where it came from (those that hold
// `shared`), whose look it had and keeps.
Position afterInlineEnds(const Position& place, Node* shared) {
    Position landing = place.downstream();
    if (!shared || !shared->inDocument())
        return landing;
    for (Node* node = place.node(); node; node = node->parentNode()) {
        if (!node->contains(shared))
            continue;
        if (node->isElementNode() && landing.node() != node && !node->contains(landing.node()))
            landing = Position(node, static_cast<int>(node->childNodeCount()));
        break;
    }
    return landing;
}

} // namespace

void CompositeEditCommand::removeNodeAndPruneAncestors(PassRefPtr<Node> nodeArg, Node* keep) {
    RefPtr<Node> node = nodeArg;
    if (!node)
        return;
    RefPtr<ContainerNode> parent = node->parentNode();
    Element* root = parent ? parent->rootEditableElement() : nullptr;
    removeNode(node.release());
    while (parent && parent != root && parent->isElementNode() && isEditableChild(parent.get()) &&
           !holdsContent(parent.get()) && !(keep && parent->contains(keep))) {
        RefPtr<ContainerNode> next = parent->parentNode();
        removeNode(parent.release());
        parent = next;
    }
}

void CompositeEditCommand::removeRange(const Position& startArg, const Position& endArg) {
    Position start = rangeCompliantEquivalent(startArg);
    Position end = rangeCompliantEquivalent(endArg);
    if (start.isNull() || end.isNull() || comparePositions(start, end) >= 0)
        return;
    // Everything is found before anything changes: removals shift the offsets compared.
    struct Trim {
        RefPtr<Text> text;
        unsigned from;
        unsigned to;
    };
    Zarn::Vector<Trim> trims;
    NodeSnapshot removals;
    Node* node = firstNodeAt(start);
    while (node && comparePositions(positionBeforeNode(node), end) < 0) {
        if (fullyInside(node, start, end)) {
            if (isEditableChild(node))
                removals.append(node);
            node = node->traverseNextSibling();
            continue;
        }
        if (node->isTextNode()) {
            unsigned from, to;
            selectedPart(node, start, end, from, to);
            if (from < to && node->isContentEditable())
                trims.append(Trim{static_cast<Text*>(node), from, to});
            node = node->traverseNextSibling();
            continue;
        }
        node = node->traverseNextNode();
    }
    for (const Trim& trim : trims)
        deleteTextFromNode(trim.text, trim.from, trim.to - trim.from);
    for (const RefPtr<Node>& removal : removals)
        removeNode(removal);
}

void CompositeEditCommand::deleteSelection(bool, bool mergeBlocksAfterDelete, bool, bool) {
    VisibleSelection selection = endingSelection();
    if (!selection.isRange())
        return;
    Position start = selection.start().upstream();
    Position end = selection.end().downstream();
    if (start.isNull() || end.isNull())
        return;
    // Only the part of the range inside its editable root is deleted: what lies outside may
    // not be edited, nor take what the merge moves.
    Element* root = editableRootOfRange(start, end);
    bool cut = false;
    if (root && !root->contains(start.node())) {
        start = Position(root, 0);
        cut = true;
    }
    if (root && !root->contains(end.node())) {
        end = Position(root, static_cast<int>(root->childNodeCount()));
        cut = true;
    }
    if (comparePositions(start, end) >= 0) {
        // Nothing of the root was selected: the caret still goes inside it.
        if (cut)
            setEndingSelection(VisibleSelection(start, DOWNSTREAM));
        return;
    }
    VisiblePosition endStop = stopOfRangeEnd(end);
    bool oneParagraph = startOfParagraph(VisiblePosition(start)) == startOfParagraph(endStop);
    // Whether anything of the paragraph the range ends in lies after it: what the merge joins.
    bool restLeft = endStop.isNull() || endStop != endOfParagraph(endStop);

    // Where the caret goes, which the removal leaves in place, and the range's end, kept through
    // the removal as the caret stop it stands for (what an emptied element at the end does not
    // stand for): what follows it is the rest of its paragraph.
    Position caret = start;
    // A place inside a comment is beside it: the comment holds no caret.
    if (caret.node()->isCharacterDataNode() && !caret.offset())
        caret = positionBeforeNode(caret.node());
    else if (caret.node()->isCharacterDataNode() && !caret.node()->isTextNode())
        caret = positionAfterNode(caret.node());
    LivePosition endPlace(endStop.isNull() || comparePositions(endStop.deepEquivalent(), end) < 0
                              ? end
                              : endStop.deepEquivalent());

    // A range that ends at the end of a block it started outside of (after the block's last line
    // break, a place that stands for the next paragraph's start) takes all the block held.
    Node* endNode = end.node();
    RefPtr<Node> endBlock;
    if (restLeft && endNode != root && isBlockElement(endNode) && isEditableChild(endNode) &&
        end.offset() == static_cast<int>(endNode->childNodeCount()) &&
        isXHTMLTag(endNode->lastChild(), brTag) && !endNode->contains(start.node()))
        endBlock = endNode;

    removeRange(start, end);
    setEndingSelection(VisibleSelection(caret, DOWNSTREAM));

    Position restPlace = endPlace.position();
    // Emptied, it goes with it, so that the rest joins the caret's line with nothing between.
    if (endBlock && endBlock->inDocument() && !holdsContent(endBlock.get()) &&
        !restPlace.isNull() && !endBlock->contains(restPlace.node()) &&
        caret.node()->inDocument() && !endBlock->contains(caret.node()))
        removeNodeAndPruneAncestors(endBlock, caret.node());
    if (!mergeBlocksAfterDelete || restPlace.isNull() || !restPlace.node()->inDocument() ||
        !caret.node()->inDocument() || (root && !root->contains(restPlace.node())))
        return;
    VisiblePosition caretPosition = canonicalPosition(caret);
    VisiblePosition rest = canonicalPosition(restPlace);
    // The stop of a place just beside an inline island lies inside the island; the paragraphs
    // are joined as from beside it, and the island moves whole or stays where it is. A range
    // that ends inside the island joins nothing there, and a block island is a paragraph no
    // other joins.
    auto joinable = [](const VisiblePosition& stop, const Position& place) {
        if (stop.isNull())
            return false;
        Node* island = enclosingIsland(stop.deepEquivalent().node());
        return stop.deepEquivalent().node()->isContentEditable() ||
               (island && !isBlockElement(island) && !island->contains(place.node()));
    };
    if (caretPosition.isNull() || rest.isNull() || !joinable(rest, selection.end()) ||
        isRule(rest.deepEquivalent().node()))
        return;
    // A caret left after a line break that now ends its block has no stop of its own there: its
    // stop is the first one after the block, which can be the rest's. The rest still joins the
    // caret's line, at the caret's own place.
    Element* caretOwnBlock = enclosingBlockFlowElement(VisiblePosition(caret));
    bool stoplessCaret = restLeft && caretOwnBlock &&
                         !caretOwnBlock->contains(caretPosition.deepEquivalent().node()) &&
                         !caretOwnBlock->contains(restPlace.node());
    if (oneParagraph ||
        (startOfParagraph(rest) == startOfParagraph(caretPosition) && !stoplessCaret) ||
        !joinable(caretPosition, selection.start())) {
        // Nothing to join (or nothing the rest may join: a block island): a caret left at a
        // place outside that paragraph's block (before it, or between list items), or in a block
        // the rest is not in with no stop of its own there (after the last item of a list), goes
        // to where the range ended, inside it.
        Element* block = enclosingBlockFlowElement(rest);
        // An emptied paragraph followed by a block in its own block (an item that holds a
        // list) has no stop of its own: the caret goes to its place, not into that block.
        if (!restLeft && block && !block->contains(restPlace.node()))
            block = enclosingBlockFlowElement(VisiblePosition(restPlace));
        if (block && (stoplessCaret || !block->contains(caret.node())) &&
            block->contains(restPlace.node()))
            setEndingSelection(VisibleSelection(restPlace, DOWNSTREAM));
        return;
    }
    if (!restLeft) {
        // Nothing is left of the paragraph the range ended in; only what ended it goes: its
        // emptied block, or the line break after it in the same block.
        Node* node = rest.deepEquivalent().node();
        if (!isStartOfParagraph(rest) || !isEndOfParagraph(rest))
            return;
        if (isXHTMLTag(node, brTag) ? enclosingBlockFlowElement(rest) !=
                                          enclosingBlockFlowElement(VisiblePosition(restPlace))
                                    : !isBlockElement(node) || !node->contains(restPlace.node()) ||
                                          holdsContent(node) || node == root)
            return;
        // Taking a block out can join the caret's paragraph with the content after it.
        bool caretAtEnd = isEndOfParagraph(caretPosition);
        removeNodeAndPruneAncestors(node, caret.node());
        Node* caretNode = caretPosition.deepEquivalent().node();
        if (caretAtEnd && caretNode->inDocument() && caret.node()->inDocument() &&
            !isEndOfParagraph(caretPosition))
            insertNodeAt(createBreakElement(document()), caret);
        if (caret.node()->inDocument())
            setEndingSelection(VisibleSelection(caret, DOWNSTREAM));
        return;
    }
    // The rest goes to the caret's own place when that lies in the paragraph of its stop (after
    // an empty inline element, whose stop lies before it), else to the stop.
    Element* caretBlock = enclosingBlockFlowElement(caretPosition);
    VisiblePosition destination =
        stoplessCaret || (caretBlock && caretBlock->contains(caret.node()) &&
                          enclosingBlockFlowElement(VisiblePosition(caret)) == caretBlock)
            ? VisiblePosition(caret, DOWNSTREAM)
            : caretPosition;
    moveParagraph(startOfParagraph(rest), endOfParagraph(rest), destination);
    // The caret goes to the start of the moved content, so that what comes next lands between
    // what was before the selection and what was after it.
    if (!endingSelection().isNone() && endingSelection().start().node() &&
        endingSelection().start().node()->inDocument() &&
        comparePositions(endingSelection().start(), endingSelection().end()) < 0)
        setEndingSelection(VisibleSelection(endingSelection().start(), DOWNSTREAM));
    else if (caret.node()->inDocument())
        setEndingSelection(VisibleSelection(caret, DOWNSTREAM));
}

void CompositeEditCommand::moveParagraph(const VisiblePosition& startArg,
                                         const VisiblePosition& endArg,
                                         const VisiblePosition& destination, bool preserveSelection,
                                         bool preserveStyle) {
    VisiblePosition start = canonicalPosition(startArg.deepEquivalent());
    VisiblePosition end = canonicalPosition(endArg.deepEquivalent());
    if (start.isNull() || end.isNull() || destination.isNull())
        return;
    // A destination whose stop is the paragraph's own start is where the paragraph already is,
    // unless the destination lies in a block that the stop is not in (after a line break that
    // ends the block, which has no stop of its own).
    Element* destinationBlock = enclosingBlockFlowElement(destination);
    if (start == canonicalPosition(destination.deepEquivalent()) &&
        (!destinationBlock || destinationBlock->contains(start.deepEquivalent().node())))
        return;

    // Where the selection lies in the paragraph, as caret steps from its start.
    int startIndex = -1;
    int endIndex = -1;
    if (preserveSelection && !endingSelection().isNone()) {
        int span = caretDistance(start, end);
        startIndex = caretDistance(start, VisiblePosition(endingSelection().start()));
        endIndex = caretDistance(start, VisiblePosition(endingSelection().end()));
        if (startIndex < 0 || endIndex < 0 || startIndex > span || endIndex > span)
            startIndex = endIndex = -1;
    }

    VisiblePosition beforeParagraph = start.previous();
    // A non-editable island at either end moves whole: the deletion below removes only what
    // lies wholly inside the range, so a copy of part of it would leave the island twice.
    Position rangeStart = outsideIsland(start.deepEquivalent().upstream());
    Position rangeEnd = end.deepEquivalent().downstream();
    if (Node* island = enclosingIsland(rangeEnd.node()))
        rangeEnd = positionAfterNode(island);
    // A br that was an empty paragraph of its own after this one (this one ended at a block
    // boundary: a block island, a rule) is no br of this paragraph's.
    const Position next = end.next().deepEquivalent();
    RefPtr<Node> breakAfter =
        isXHTMLTag(next.node(), brTag) && !next.offset() ? next.node() : nullptr;
    Node* destinationNode = destination.deepEquivalent().node();
    // Formatting above the destination that does not also wrap all that moves is not given to
    // it (what moves can start inside an element and end after it). The range's end can lie
    // past the elements its last content ends (a place after a link): the last node that moves
    // is the one before that place.
    Node* lastMoved = rangeEnd.node();
    if (lastMoved->isContainerNode() && rangeEnd.offset() > 0)
        lastMoved = lastMoved->childNode(static_cast<unsigned>(rangeEnd.offset() - 1));
    RefPtr<Node> sharedWithSource =
        commonAncestor(commonAncestor(rangeStart.node(), lastMoved), destinationNode);
    RefPtr<DocumentFragment> fragment;
    // The links that hold both what moves and the destination: what moves keeps them only while
    // it goes inside them.
    Zarn::Vector<RefPtr<Element>> linksShared;
    if (start != end) {
        NodeCopies copies;
        fragment = Range::create(document(), rangeStart, rangeEnd)->cloneContents(&copies);
        // What moves is copied: the places kept inside it go with the copy.
        document()->carryLivePositionsIntoCopies(copies);
        for (Node* node = destinationNode; node; node = node->parentNode()) {
            if (isLinkElement(node) &&
                (node->contains(rangeStart.node()) || node->contains(rangeEnd.node())))
                linksShared.append(static_cast<Element*>(node));
        }
        wrapInFormattingAround(fragment.get(), rangeStart, rangeEnd, destinationNode);
        setEndingSelection(VisibleSelection(rangeStart, rangeEnd, DOWNSTREAM));
        deleteSelection(false, false, false, false);
    } else {
        setEndingSelection(VisibleSelection(start.deepEquivalent(), DOWNSTREAM));
    }

    // The paragraph left empty goes: its br, or its block when nothing else holds it open.
    VisiblePosition caretAfterDelete = canonicalPosition(endingSelection().start());
    if (!caretAfterDelete.isNull() && isStartOfParagraph(caretAfterDelete) &&
        isEndOfParagraph(caretAfterDelete)) {
        Node* node = caretAfterDelete.deepEquivalent().node();
        bool lineBreak = isXHTMLTag(node, brTag);
        bool emptyBlock = isBlockElement(node) && node != node->rootEditableElement();
        // The caret's stop can be the empty paragraph after the emptied one (a block that
        // follows, or a br after the caret's block): that one stays.
        Node* caretNode = endingSelection().start().node();
        bool own = emptyBlock
                       ? node->contains(caretNode)
                       : enclosingBlockFlowElement(caretAfterDelete) ==
                             enclosingBlockFlowElement(VisiblePosition(Position(caretNode, 0)));
        // The blocks around it go too when nothing else holds them open, but not one that
        // holds the destination: an emptied first paragraph is where a merge puts the rest.
        if ((lineBreak || emptyBlock) && own && node != breakAfter &&
            !node->contains(destinationNode))
            removeNodeAndPruneAncestors(node, destinationNode);
    }
    // Taking a block out can join the paragraph before it with the content after it. The br
    // goes after the inline elements that end there, so that what moves in there comes before it.
    if (!beforeParagraph.isNull() && beforeParagraph.deepEquivalent().node()->inDocument() &&
        !isEndOfParagraph(beforeParagraph)) {
        // A destination at the same spot (past empty inline elements that end the paragraph)
        // takes the br itself, so that what moves in there still comes before it; both go after
        // the inline elements that end there (the content brings its own look). A stop inside an
        // island stands for the place beside it.
        Position breakPlace = outsideIsland(beforeParagraph.deepEquivalent()).downstream();
        const Position at = destination.deepEquivalent();
        if (destinationNode && destinationNode->inDocument() &&
            comparePositions(breakPlace, at) < 0 && !unitBetween(breakPlace, at) &&
            startOfParagraph(canonicalPosition(at)) == startOfParagraph(beforeParagraph))
            breakPlace = at.downstream();
        insertNodeAt(createBreakElement(document()), breakPlace);
    }

    if (!destinationNode || !destinationNode->inDocument())
        return;
    Position place = destination.deepEquivalent();
    // The paragraph's content goes into a list's item, not straight in the list, before any
    // formatting around the list is left below it (which would wrap the list's items).
    if (fragment)
        place = inlinePlaceInList(place);
    if (fragment && sharedWithSource && sharedWithSource->inDocument())
        place = leaveFormattingBelow(place, sharedWithSource.get());
    if (!fragment) {
        setEndingSelection(VisibleSelection(place, DOWNSTREAM));
        return;
    }
    // The place is final: the replacement goes there, not past inline elements that end there.
    const Position landing = afterInlineEnds(place, sharedWithSource.get());
    setEndingSelection(VisibleSelection(landing, DOWNSTREAM));
    // A link that held both what moves and the destination but not where the content lands
    // is left there: the content goes in a copy of it. Inside a link to where one of its own
    // leads, that one is not copied.
    Node* insertion = landing.node();
    for (const RefPtr<Element>& link : linksShared) {
        if (!fragment->firstChild() || (insertion && link->contains(insertion)))
            continue;
        unwrapLinksTo(fragment.get(), link->getAttribute(hrefAttr));
        RefPtr<Element> wrapper = link->cloneElementWithoutChildren();
        ExceptionCode ec = 0;
        wrapper->appendChild(fragment.get(), ec);
        fragment->appendChild(wrapper.release(), ec);
    }
    if (Element* around = enclosingAnchorElement(landing))
        unwrapLinksTo(fragment.get(), around->getAttribute(hrefAttr));
    applyCommandToComposite(ReplaceSelectionCommand::create(document(), fragment.release(), true,
                                                            false, !preserveStyle, false, false));
    if (startIndex < 0)
        return;
    VisiblePosition movedStart = canonicalPosition(endingSelection().start());
    if (movedStart.isNull())
        return;
    setEndingSelection(VisibleSelection(advanceCaret(movedStart, startIndex).deepEquivalent(),
                                        advanceCaret(movedStart, endIndex).deepEquivalent(),
                                        DOWNSTREAM));
}

} // namespace Tessaron
