// The paragraph-level building operations of CompositeEditCommand, over the render-less
// paragraph model of VisibleUnits.h.

#include "core/cache/Frame.h"
#include "core/document/css/CSSComputedStyleDeclaration.h"
#include "core/document/dom/CharacterData.h"
#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/LivePosition.h"
#include "core/document/dom/Range.h"
#include "core/document/editing/CompositeEditCommand.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/ReplaceSelectionCommand.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/platform/HTMLNames.h"
#include "document/editing/RemoveNodePreservingChildrenCommand.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

bool isXHTMLTag(const Node* node, const QualifiedName& tag) {
    return node && node->isElementNode() && static_cast<const Element*>(node)->hasTagName(tag);
}

bool isListElement(const Node* node) {
    return isXHTMLTag(node, ulTag) || isXHTMLTag(node, olTag);
}

// A block editing does not enter (a rule): a paragraph of its own, which joins no other.
bool isRule(const Node* node) {
    return isBlockElement(node) && !canHaveChildrenForEditing(node);
}

// Text with characters, a br or another element editing does not enter, anywhere below.
bool holdsContent(const Node* node) {
    for (const Node* n = node->firstChild(); n; n = n->traverseNextNode(node)) {
        if (n->isTextNode() ? n->maxCharacterOffset() > 0
                            : n->isElementNode() && !canHaveChildrenForEditing(n))
            return true;
    }
    return false;
}

bool holdsCharacters(const Node* node) {
    for (const Node* n = node->firstChild(); n; n = n->traverseNextNode(node)) {
        if (n->isTextNode() && n->maxCharacterOffset() > 0)
            return true;
    }
    return false;
}

// The first node a walk over [start, end] meets.
Node* firstNodeAt(const Position& start) {
    Node* node = start.node();
    if (node->isCharacterDataNode() || !node->isContainerNode())
        return node;
    if (Node* child = node->childNode(static_cast<unsigned>(start.offset())))
        return child;
    return node->traverseNextSibling();
}

// The part [from, to) of a character-data node inside [start, end].
void selectedPart(const Node* node, const Position& start, const Position& end, unsigned& from,
                  unsigned& to) {
    from = node == start.node() ? static_cast<unsigned>(start.offset()) : 0;
    to = node == end.node() ? static_cast<unsigned>(end.offset())
                            : static_cast<unsigned>(node->maxCharacterOffset());
}

bool fullyInside(Node* node, const Position& start, const Position& end) {
    if (node->isCharacterDataNode()) {
        unsigned from, to;
        selectedPart(node, start, end, from, to);
        return !from && to >= static_cast<unsigned>(node->maxCharacterOffset());
    }
    return comparePositions(start, positionBeforeNode(node)) <= 0 &&
           comparePositions(positionAfterNode(node), end) <= 0;
}

bool isEditableChild(const Node* node) {
    return node->parentNode() && node->parentNode()->isContentEditable();
}

bool isEditableLink(const Element* anchor) {
    return anchor->isContentEditable() && isEditableChild(anchor);
}

// The place just outside the island that holds `position`: after it when the position is at
// the island's end, before it otherwise; the position itself when it lies in no island.
Position outsideIsland(const Position& position) {
    Node* island = enclosingIsland(position.node());
    if (!island)
        return position;
    Position end = position.downstream();
    bool atEnd = end.node() == island && end.offset() >= static_cast<int>(island->childNodeCount());
    return atEnd ? positionAfterNode(island) : positionBeforeNode(island);
}

// Elements that only say how their text looks: the presentational tags, and any other inline
// element but a link that carries a style attribute.
bool isFormattingElement(const Node* node) {
    static const QualifiedName* const tags[] = {
        &bTag,    &iTag,   &uTag,     &sTag,   &strikeTag, &emTag, &strongTag,
        &fontTag, &bigTag, &smallTag, &subTag, &supTag,    &ttTag,
    };
    if (!node->isElementNode())
        return false;
    for (const QualifiedName* tag : tags) {
        if (isXHTMLTag(node, *tag))
            return true;
    }
    return !isXHTMLTag(node, aTag) &&
           !static_cast<const Element*>(node)->getAttribute(styleAttr).isEmpty();
}

// Inline elements typing may split to put text outside them: editable ones inside editable
// content with content editing enters, but no link, whose text stays linked in one link.
bool isSplittableInline(const Node* node) {
    return node->isElementNode() && !isBlockElement(node) && !isXHTMLTag(node, aTag) &&
           canHaveChildrenForEditing(node) && node->isContentEditable() && isEditableChild(node);
}

// Elements that typing keeps whole when it puts text outside the formatting around them: links
// and blocks.
bool staysWholeInFormatting(const Node* node) {
    return node->isElementNode() && node->isContentEditable() && isEditableChild(node) &&
           (isXHTMLTag(node, aTag) || isBlockElement(node)) && canHaveChildrenForEditing(node);
}

bool isLinkElement(const Node* node) {
    return isXHTMLTag(node, aTag) && static_cast<const Element*>(node)->hasAttribute(hrefAttr);
}

// Inline elements that give the content inside them its look, formatting or a link, and that
// editing may copy or split.
bool givesLook(const Node* node) {
    return (isFormattingElement(node) || isLinkElement(node)) && !isBlockElement(node) &&
           canHaveChildrenForEditing(node) && node->isContentEditable() && isEditableChild(node);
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

// A place inside an island that a push-down splits a link at: the island stays whole on the side
// that is not selected, after it for a start, before it for an end.
Position outsideIslandAway(const Position& place, bool isStart) {
    Node* island = enclosingIsland(place.node());
    if (!island)
        return place;
    return isStart ? positionAfterNode(island) : positionBeforeNode(island);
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

PassRefPtr<Element> createBreakElement(Document* document) {
    HTMLNames::init();
    return createHTMLElement(document, brTag);
}

Node* enclosingEmptyListItem(const VisiblePosition& caret) {
    Node* item = caret.deepEquivalent().node();
    while (item && !isListElement(item->parentNode()))
        item = item->parentNode();
    // Text or an inline element straight in a list is no item; and one character has a single
    // caret stop too, so a lone stop does not make an item empty.
    if (!item || !isBlockElement(item) || holdsCharacters(item) ||
        firstPositionInNode(item) != caret || lastPositionInNode(item) != caret)
        return nullptr;
    return item;
}

Element* enclosingAnchorElement(const Position& position) {
    HTMLNames::init();
    for (Node* node = position.node(); node; node = node->parentNode()) {
        if (isXHTMLTag(node, aTag) && static_cast<Element*>(node)->hasAttribute(hrefAttr))
            return static_cast<Element*>(node);
    }
    return nullptr;
}

void CompositeEditCommand::deleteTextFromNode(PassRefPtr<Text> text, unsigned offset,
                                              unsigned count) {
    applyCommandToComposite(DeleteFromTextNodeCommand::create(text, offset, count));
}

void CompositeEditCommand::insertTextIntoNode(PassRefPtr<Text> text, unsigned offset,
                                              const String& data) {
    applyCommandToComposite(InsertIntoTextNodeCommand::create(text, offset, data));
}

void CompositeEditCommand::insertNodeAfter(PassRefPtr<Node> insertChildArg,
                                           PassRefPtr<Node> refChildArg) {
    RefPtr<Node> insertChild = insertChildArg;
    RefPtr<Node> refChild = refChildArg;
    if (!refChild)
        return;
    if (Node* next = refChild->nextSibling())
        insertNodeBefore(insertChild.release(), next);
    else if (refChild->parentNode() && refChild->parentNode()->isElementNode())
        appendNode(insertChild.release(), static_cast<Element*>(refChild->parentNode()));
}

void CompositeEditCommand::insertNodeAt(PassRefPtr<Node> insertChildArg,
                                        const Position& editingPosition) {
    RefPtr<Node> insertChild = insertChildArg;
    // Nothing goes inside content the user may not edit.
    Position position = rangeCompliantEquivalent(outsideIsland(editingPosition));
    Node* refChild = position.node();
    if (!insertChild || !refChild)
        return;
    int offset = position.offset();
    if (refChild->isCharacterDataNode()) {
        if (offset <= 0) {
            insertNodeBefore(insertChild.release(), refChild);
        } else if (offset >= refChild->maxCharacterOffset() || !refChild->isTextNode()) {
            insertNodeAfter(insertChild.release(), refChild);
        } else {
            splitTextNodeKeepingNodes(static_cast<Text*>(refChild), static_cast<unsigned>(offset));
            insertNodeBefore(insertChild.release(), refChild);
        }
        return;
    }
    if (Node* child = refChild->childNode(static_cast<unsigned>(offset)))
        insertNodeBefore(insertChild.release(), child);
    else if (refChild->isElementNode())
        appendNode(insertChild.release(), static_cast<Element*>(refChild));
}

// The head goes into a node made here, so that redo puts back the same node; places kept in it
// go with it.
void CompositeEditCommand::splitTextNodeKeepingNodes(Text* text, unsigned offset) {
    RefPtr<Text> keep(text);
    RefPtr<Node> head = text->cloneNode(false);
    ExceptionCode ec = 0;
    static_cast<Text*>(head.get())->setData(text->data().substring(0, offset), ec);
    insertNodeBefore(head, text);
    if (head->parentNode() == text->parentNode()) {
        NodeCopies copies;
        copies.addPart(text, head.get(), 0, static_cast<int>(offset));
        text->document()->carryLivePositionsIntoCopies(copies);
    }
    deleteTextFromNode(text, 0, offset);
}

void CompositeEditCommand::removeNodePreservingChildren(PassRefPtr<Node> node) {
    applyCommandToComposite(RemoveNodePreservingChildrenCommand::create(node));
}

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
    Element* root = editableRootAround(start.node());
    if (!root)
        root = editableRootAround(end.node());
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
    bool oneParagraph =
        startOfParagraph(VisiblePosition(start)) == startOfParagraph(VisiblePosition(end));
    // Whether anything of the paragraph the range ends in lies after it: what the merge joins.
    VisiblePosition endStop = canonicalPosition(end);
    bool restLeft = endStop.isNull() || endStop != endOfParagraph(endStop);

    // Where the caret goes, which the removal leaves in place, and the range's end, kept through
    // the removal as the caret stop it stands for (what an emptied element at the end does not
    // stand for): what follows it is the rest of its paragraph.
    Position caret = start;
    if (caret.node()->isCharacterDataNode() && !caret.offset())
        caret = positionBeforeNode(caret.node());
    LivePosition endPlace(endStop.isNull() || comparePositions(endStop.deepEquivalent(), end) < 0
                              ? end
                              : endStop.deepEquivalent());

    removeRange(start, end);
    setEndingSelection(VisibleSelection(caret, DOWNSTREAM));

    Position restPlace = endPlace.position();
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
    if (oneParagraph || startOfParagraph(rest) == startOfParagraph(caretPosition) ||
        !joinable(caretPosition, selection.start())) {
        // Nothing to join (or nothing the rest may join: a block island): a caret left at a
        // place outside that paragraph's block (before it, or between list items) goes to where
        // the range ended, inside it.
        Element* block = enclosingBlockFlowElement(rest);
        if (block && !block->contains(caret.node()) && block->contains(restPlace.node()))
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
        caretBlock && caretBlock->contains(caret.node()) &&
                enclosingBlockFlowElement(VisiblePosition(caret)) == caretBlock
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
    if (start.isNull() || end.isNull() || destination.isNull() ||
        start == canonicalPosition(destination.deepEquivalent()))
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
    // Formatting above the destination that does not also wrap what moves is not given to it.
    RefPtr<Node> sharedWithSource = commonAncestor(rangeStart.node(), destinationNode);
    RefPtr<DocumentFragment> fragment;
    if (start != end) {
        NodeCopies copies;
        fragment = Range::create(document(), rangeStart, rangeEnd)->cloneContents(&copies);
        // What moves is copied: the places kept inside it go with the copy.
        document()->carryLivePositionsIntoCopies(copies);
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
        // takes the br itself, so that what moves in there still comes before it.
        Position breakPlace = beforeParagraph.deepEquivalent().downstream();
        const Position at = destination.deepEquivalent();
        if (destinationNode && destinationNode->inDocument() &&
            comparePositions(breakPlace, at) < 0 && !unitBetween(breakPlace, at) &&
            startOfParagraph(canonicalPosition(at)) == startOfParagraph(beforeParagraph))
            breakPlace = at;
        insertNodeAt(createBreakElement(document()), breakPlace);
    }

    if (!destinationNode || !destinationNode->inDocument())
        return;
    Position place = destination.deepEquivalent();
    if (fragment && sharedWithSource && sharedWithSource->inDocument())
        place = leaveFormattingBelow(place, sharedWithSource.get());
    setEndingSelection(VisibleSelection(place, DOWNSTREAM));
    if (!fragment)
        return;
    applyCommandToComposite(ReplaceSelectionCommand::create(document(), fragment.release(), true,
                                                            false, !preserveStyle, false, true));
    if (startIndex < 0)
        return;
    VisiblePosition movedStart = canonicalPosition(endingSelection().start());
    if (movedStart.isNull())
        return;
    setEndingSelection(VisibleSelection(advanceCaret(movedStart, startIndex).deepEquivalent(),
                                        advanceCaret(movedStart, endIndex).deepEquivalent(),
                                        DOWNSTREAM));
}

void CompositeEditCommand::applyStyledElement(PassRefPtr<Element> elementArg) {
    RefPtr<Element> element = elementArg;
    VisibleSelection selection = endingSelection();
    if (!element || !selection.isRange())
        return;
    Position start = rangeCompliantEquivalent(selection.start());
    Position end = rangeCompliantEquivalent(selection.end());
    if (start.isNull() || end.isNull() || comparePositions(start, end) >= 0)
        return;

    // Text cut at the ends, so that whole nodes lie inside; the start first.
    if (start.node()->isTextNode() && start.offset() > 0 &&
        start.offset() < start.node()->maxCharacterOffset() && start.node()->isContentEditable()) {
        Text* text = static_cast<Text*>(start.node());
        unsigned cut = static_cast<unsigned>(start.offset());
        unsigned index = text->nodeIndex();
        splitTextNodeKeepingNodes(text, cut);
        if (end.node() == text)
            end = Position(text, end.offset() - static_cast<int>(cut));
        else if (end.node() == text->parentNode() && end.offset() > static_cast<int>(index))
            end = Position(end.node(), end.offset() + 1);
        start = Position(text, 0);
    }
    if (end.node()->isTextNode() && end.offset() > 0 &&
        end.offset() < end.node()->maxCharacterOffset() && end.node()->isContentEditable()) {
        Text* text = static_cast<Text*>(end.node());
        splitTextNodeKeepingNodes(text, static_cast<unsigned>(end.offset()));
        if (start.node() == text)
            start = Position(text->previousSibling(), start.offset());
        end = Position(text, 0);
    }

    // Whole inline nodes inside the range, grouped into runs of siblings.
    NodeSnapshot inside;
    Node* node = firstNodeAt(start);
    while (node && comparePositions(positionBeforeNode(node), end) < 0) {
        if (fullyInside(node, start, end) && !isBlockElement(node)) {
            inside.append(node);
            node = node->traverseNextSibling();
        } else if (node->isCharacterDataNode()) {
            node = node->traverseNextSibling();
        } else {
            node = node->traverseNextNode();
        }
    }
    RefPtr<Element> firstWrapper;
    RefPtr<Element> lastWrapper;
    for (size_t i = 0; i < inside.size();) {
        size_t runEnd = i + 1;
        while (runEnd < inside.size() && inside[runEnd]->previousSibling() == inside[runEnd - 1])
            ++runEnd;
        if (isEditableChild(inside[i].get())) {
            RefPtr<Element> wrapper = element->cloneElementWithoutChildren();
            insertNodeBefore(wrapper, inside[i]);
            for (size_t j = i; j < runEnd; ++j) {
                removeNode(inside[j]);
                appendNode(inside[j], wrapper);
            }
            if (!firstWrapper)
                firstWrapper = wrapper;
            lastWrapper = wrapper;
        }
        i = runEnd;
    }
    if (firstWrapper && firstWrapper->inDocument() && lastWrapper->inDocument())
        setEndingSelection(VisibleSelection(positionBeforeNode(firstWrapper.get()),
                                            positionAfterNode(lastWrapper.get()), DOWNSTREAM));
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
    Position from = start.position();
    if (anchor->contains(from.node())) {
        setEndingSelection(VisibleSelection(Position(anchor, 0), from, DOWNSTREAM));
        applyStyledElement(anchor);
    }
    Position to = end.position();
    if (anchor->inDocument() && anchor->contains(to.node())) {
        setEndingSelection(VisibleSelection(
            to, Position(anchor, static_cast<int>(anchor->childNodeCount())), DOWNSTREAM));
        applyStyledElement(anchor);
    }
    if (!anchor->inDocument())
        return;
    // The children move as they are, each its own copy, so that a place among them goes beside
    // the child next to it.
    NodeCopies copies;
    copies.addPart(anchor, anchor, 0, static_cast<int>(anchor->childNodeCount()));
    for (Node* child = anchor->firstChild(); child; child = child->nextSibling())
        copies.addWhole(child, child);
    document()->carryLivePositionsIntoCopies(copies);
    removeNodePreservingChildren(anchor);
}

bool CompositeEditCommand::breakOutOfEmptyListItem() {
    HTMLNames::init();
    VisiblePosition caret = canonicalPosition(endingSelection().start());
    if (caret.isNull())
        return false;
    RefPtr<Node> item = enclosingEmptyListItem(caret);
    // The caret's stop can lie before the place itself (after islands that end the root): the
    // item is left only when the caret is at it.
    Position place = endingSelection().start();
    if (!item || comparePositions(positionBeforeNode(item.get()), place) > 0 ||
        comparePositions(place, positionAfterNode(item.get())) > 0)
        return false;
    RefPtr<ContainerNode> list = item->parentNode();
    ContainerNode* listParent = list->parentNode();
    if (!list->isContentEditable() || !listParent || !listParent->isContentEditable() ||
        !list->isElementNode())
        return false;
    RefPtr<Element> newBlock =
        createHTMLElement(document(), isListElement(listParent) ? liTag : divTag);
    if (item->nextSibling()) {
        if (item->previousSibling())
            splitElement(static_cast<Element*>(list.get()), item);
        insertNodeBefore(newBlock, list);
        removeNode(item);
    } else {
        insertNodeAfter(newBlock, list);
        removeNode(item->previousSibling() ? item : RefPtr<Node>(list));
    }
    appendNode(createBreakElement(document()), newBlock);
    setEndingSelection(VisibleSelection(Position(newBlock, 0), DOWNSTREAM));
    return true;
}

void CompositeEditCommand::inputText(const String& text, bool selectInsertedText) {
    if (endingSelection().isNone())
        return;
    // Text goes only into editable content. A range that reaches a root is cut to it by the
    // deletion, so the caret lands inside; one that no root holds at either end is left alone.
    if (!editableRootAround(endingSelection().start().node()) &&
        !editableRootAround(endingSelection().end().node()))
        return;
    if (endingSelection().isRange())
        deleteSelection(false, true, true, false);
    Position position = rangeCompliantEquivalent(endingSelection().start());
    if (position.isNull() || !position.node()->inDocument() || text.isEmpty())
        return;
    position = inlinePlaceInList(position);
    Frame* frame = document() ? document()->frame() : nullptr;
    CSSMutableStyleDeclaration* style = frame ? frame->typingStyle() : nullptr;
    // A typing style stands for the whole style of the typed text, so the text goes outside the
    // inline elements the caret ends (or starts) instead of taking their style.
    if (style) {
        Position outside = position.downstream();
        position = outside == position ? position.upstream() : outside;
        position = splitFormattingAround(position);
        if (style->isEmpty())
            style = nullptr;
    }
    bool plain = !frame || !frame->typingStyle();

    if (plain && !text.contains('\n') && position.node()->isTextNode() &&
        !enclosingIsland(position.node())) {
        Text* node = static_cast<Text*>(position.node());
        unsigned offset = static_cast<unsigned>(position.offset());
        insertTextIntoNode(node, offset, text);
        int from = static_cast<int>(offset);
        int to = from + static_cast<int>(text.length());
        setEndingSelection(selectInsertedText ? VisibleSelection(Position(node, from),
                                                                 Position(node, to), DOWNSTREAM)
                                              : VisibleSelection(Position(node, to), DOWNSTREAM));
        return;
    }

    // Runs of text between line feeds, a br for each line feed.
    NodeSnapshot nodes;
    unsigned runStart = 0;
    for (unsigned i = 0; i <= text.length(); ++i) {
        if (i < text.length() && text[i] != '\n')
            continue;
        if (i > runStart)
            nodes.append(document()->createTextNode(text.substring(runStart, i - runStart)));
        if (i < text.length())
            nodes.append(createBreakElement(document()));
        runStart = i + 1;
    }
    if (style) {
        // The span is new, so filling it needs no record: undo and redo move it whole.
        RefPtr<Element> span = createStyleSpanElement(document());
        span->setAttribute(styleAttr, AtomicString(style->cssText()));
        ExceptionCode ec = 0;
        for (const RefPtr<Node>& node : nodes)
            span->appendChild(node, ec);
        nodes.clear();
        nodes.append(span);
    }
    insertNodesAt(nodes, position, selectInsertedText);
}

namespace {

// Inline content that stands on a line of its own in a list (a list that a list format made
// holds its paragraphs straight in it): not a block, a comment, or the page's layout whitespace
// between blocks. A line break ends its line, so a place after it is on no line of the list's.
bool isInlineLineContent(const Node* node, bool breakCounts) {
    if (!node || isBlockElement(node) || (!breakCounts && isXHTMLTag(node, brTag)))
        return false;
    if (node->isElementNode())
        return true;
    if (!node->isTextNode())
        return false;
    const String& data = static_cast<const Text*>(node)->data();
    return !data.containsOnlyWhitespace() || !data.contains('\n');
}

} // namespace

Position CompositeEditCommand::inlinePlaceInList(const Position& position) {
    HTMLNames::init();
    Node* list = position.node();
    if (!isListElement(list) || !list->isContentEditable())
        return position;
    Node* item = list->childNode(static_cast<unsigned>(position.offset()));
    Node* before = position.offset() > 0
                       ? list->childNode(static_cast<unsigned>(position.offset() - 1))
                       : nullptr;
    // Beside inline content the list already holds, the place is on that content's line.
    if (isInlineLineContent(before, false) || isInlineLineContent(item, true))
        return position;
    VisiblePosition stop =
        item && isBlockElement(item) ? firstPositionInNode(item) : VisiblePosition();
    if (!stop.isNull() && stop.deepEquivalent().node()->isContentEditable())
        return stop.deepEquivalent();
    RefPtr<Element> newItem = createHTMLElement(document(), liTag);
    insertNodeAt(newItem, position);
    return Position(newItem, 0);
}

Position CompositeEditCommand::splitFormattingAround(const Position& place) {
    HTMLNames::init();
    Position position = outsideIsland(place);
    if (!position.node())
        return position;
    // Formatting is split up to the outermost formatting element around the place. An element
    // that stays whole (a link, a block) with formatting above it is first pulled out of that
    // formatting, which then lies inside it; the highest first, so that each pull leaves one
    // such element fewer below the formatting. A pull that cannot be done leaves the formatting
    // above the lowest whole element as it is.
    Node* outermost = nullptr;
    for (unsigned pulls = 0;; ++pulls) {
        Node* top = nullptr;
        Node* wholeUnderTop = nullptr;
        Node* lastWhole = nullptr;
        Node* nearest = nullptr;
        Node* node = position.node();
        for (Node* n = node->isCharacterDataNode() ? node->parentNode() : node; n;
             n = n->parentNode()) {
            if (isSplittableInline(n)) {
                if (!isFormattingElement(n))
                    continue;
                top = n;
                wholeUnderTop = lastWhole;
                if (!lastWhole)
                    nearest = n;
            } else if (staysWholeInFormatting(n)) {
                lastWhole = n;
            } else {
                break;
            }
        }
        outermost = nearest;
        if (!wholeUnderTop) {
            outermost = top;
            break;
        }
        Element* whole = static_cast<Element*>(wholeUnderTop);
        RefPtr<Element> innermost = static_cast<Element*>(whole->parentNode());
        if (pulls > 64 || !pullOutOfFormatting(whole, static_cast<Element*>(top)))
            break;
        if (position.node() == whole)
            position = Position(innermost, position.offset());
    }
    Node* node = position.node();
    if (!outermost)
        return position;
    if (node->isCharacterDataNode()) {
        int offset = position.offset();
        if (offset > 0 && offset < node->maxCharacterOffset() && node->isTextNode()) {
            splitTextNodeKeepingNodes(static_cast<Text*>(node), static_cast<unsigned>(offset));
            offset = 0;
        }
        position = offset > 0 ? positionAfterNode(node) : positionBeforeNode(node);
    }
    // Each element from the place up to the outermost is split at the place, the part before it
    // going into a copy in front, so the place ends up between the two halves of each.
    while (true) {
        RefPtr<Element> element = static_cast<Element*>(position.node());
        int offset = position.offset();
        int count = static_cast<int>(element->childNodeCount());
        if (offset > 0 && offset < count) {
            RefPtr<Node> child = element->childNode(static_cast<unsigned>(offset));
            splitElement(element, child);
            // Unsplit, the place stays where it is rather than move the text past its neighbours.
            if (child->previousSibling())
                return position;
        }
        position = offset > 0 && offset >= count ? positionAfterNode(element.get())
                                                 : positionBeforeNode(element.get());
        if (element == outermost)
            return position;
    }
}

bool CompositeEditCommand::pullOutOfFormatting(Element* wholeArg, Element* topArg) {
    RefPtr<Element> whole(wholeArg);
    RefPtr<Element> top(topArg);
    RefPtr<Element> innermost = static_cast<Element*>(whole->parentNode());
    // First each element from its parent up to the top holds nothing but the way down to it:
    // what lies before goes into a copy in front, what lies after into one behind.
    for (RefPtr<Node> child = whole; child != top;) {
        if (!child->parentNode() || !child->parentNode()->isElementNode())
            return false;
        RefPtr<Element> parent = static_cast<Element*>(child->parentNode());
        if (child->previousSibling()) {
            splitElement(parent, child);
            if (child->previousSibling())
                return false;
        }
        if (Node* next = child->nextSibling())
            splitOffTail(parent.get(), next);
        if (child->nextSibling())
            return false;
        child = parent;
    }
    // Then the element takes the top's place, and its children go into the innermost element.
    removeNode(whole);
    insertNodeBefore(whole, top);
    removeNode(top);
    NodeSnapshot children;
    snapshotChildren(whole.get(), nullptr, children);
    for (const RefPtr<Node>& child : children) {
        removeNode(child);
        appendNode(child, innermost);
    }
    appendNode(top, whole);
    return top->parentNode() == whole;
}

Position CompositeEditCommand::leaveFormattingBelow(const Position& place, Node* shared) {
    Position position = place;
    // The highest block below the outermost element that gives it a look, below `shared`, is
    // pulled out of it until none is left; the elements then lie inside the block.
    for (unsigned pulls = 0; pulls <= 64 && position.node(); ++pulls) {
        Node* top = nullptr;
        Node* blockUnderTop = nullptr;
        Node* lastBlock = nullptr;
        Node* node = position.node();
        for (Node* n = node->isCharacterDataNode() ? node->parentNode() : node; n && n != shared;
             n = n->parentNode()) {
            if (isBlockElement(n)) {
                lastBlock = n;
            } else if (lastBlock && givesLook(n)) {
                top = n;
                blockUnderTop = lastBlock;
            }
        }
        if (!top)
            break;
        Element* whole = static_cast<Element*>(blockUnderTop);
        if (!whole->parentNode() || !whole->parentNode()->isElementNode())
            break;
        RefPtr<Element> innermost = static_cast<Element*>(whole->parentNode());
        if (!pullOutOfFormatting(whole, static_cast<Element*>(top)))
            break;
        if (position.node() == whole)
            position = Position(innermost, position.offset());
    }
    return position;
}

// The tail goes into a copy made here, so that redo puts back the same node.
void CompositeEditCommand::splitOffTail(Element* element, Node* from) {
    RefPtr<Element> tail = element->cloneElementWithoutChildren();
    insertNodeAfter(tail, element);
    NodeSnapshot moved;
    for (Node* node = from; node; node = node->nextSibling())
        moved.append(node);
    for (const RefPtr<Node>& node : moved) {
        removeNode(node);
        appendNode(node, tail);
    }
}

void CompositeEditCommand::insertNodesAt(const NodeSnapshot& nodes, const Position& position,
                                         bool selectInserted) {
    RefPtr<Node> first;
    RefPtr<Node> last;
    for (const RefPtr<Node>& node : nodes) {
        if (!last)
            insertNodeAt(node, position);
        else
            insertNodeAfter(node, last);
        if (!node->parentNode())
            break;
        if (!first)
            first = node;
        last = node;
    }
    if (first)
        selectInsertedNodes(first.get(), last.get(), selectInserted);
}

void CompositeEditCommand::selectInsertedNodes(Node* first, Node* last, bool selectInserted) {
    if (!first->parentNode() || !last->parentNode())
        return;
    setEndingSelection(selectInserted ? VisibleSelection(positionBeforeNode(first),
                                                         positionAfterNode(last), DOWNSTREAM)
                                      : VisibleSelection(positionAfterNode(last), DOWNSTREAM));
}

} // namespace Tessaron
