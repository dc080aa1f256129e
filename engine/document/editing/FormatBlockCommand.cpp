#include "document/editing/FormatBlockCommand.h"

#include "core/document/dom/LivePosition.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

namespace {

constexpr EditAction formatBlockAction = 33;

// The caret stop a place stands for, so that an end written at an element (just before a block,
// after a block's last child, at the root's end) means the paragraph it shows in.
VisiblePosition caretStopOrPlace(const VisiblePosition& position) {
    VisiblePosition stop = canonicalPosition(position.deepEquivalent());
    return stop.isNull() ? position : VisiblePosition(stop.deepEquivalent(), position.affinity());
}

// A caret to format a paragraph from: a stop of an island stands for the place beside it, which
// the user may edit.
VisiblePosition editablePlace(const VisiblePosition& stop) {
    VisiblePosition place = caretStopAt(stop.deepEquivalent());
    return place.isNull() ? stop : VisiblePosition(place.deepEquivalent(), stop.affinity());
}

// The block a caret stop lies in. The stop before a rule is written inside the rule, but stands
// for the place before it (rangeCompliantEquivalent): the rule's paragraph lies in the block
// around the rule, not in the rule itself.
Element* blockAround(const VisiblePosition& position) {
    Element* block = enclosingBlockFlowElement(position);
    if (!block || canHaveChildrenForEditing(block) || !block->parentNode())
        return block;
    return enclosingBlockFlowElement(VisiblePosition(positionBeforeNode(block)));
}

} // namespace

FormatBlockCommand::FormatBlockCommand(Document* document, const AtomicString& tagName)
    : CompositeEditCommand(document), m_tagName(tagName) {}

FormatBlockCommand::~FormatBlockCommand() = default;

EditAction FormatBlockCommand::editingAction() const {
    return formatBlockAction;
}

bool FormatBlockCommand::modifyRange() {
    VisiblePosition visibleStart = endingSelection().visibleStart();
    VisiblePosition visibleEnd = endingSelection().visibleEnd();
    VisiblePosition startOfLastParagraph = startOfParagraph(visibleEnd);
    // An end with no caret stop in editable content has no last paragraph to walk to: the
    // first paragraph is formatted alone, as a caret in it would be.
    if (startOfLastParagraph.isNull() || startOfParagraph(visibleStart) == startOfLastParagraph)
        return false;
    // The last paragraph's start is taken once, before anything changes; moving paragraphs can
    // take its node out of the document, so the walk also stops then, and when it would not go
    // forwards.
    RefPtr<Node> lastParagraphNode = startOfLastParagraph.deepEquivalent().node();
    // The ends are caret stops (doApply took them so), held through the moves.
    LivePosition lastParagraph(startOfLastParagraph.deepEquivalent());
    LivePosition end(visibleEnd.deepEquivalent());

    // Formats the paragraph at `paragraph` and gives the start of the one after it, taken
    // before the move and held through it (an empty block is not moved, only a new block goes
    // before it, and the moved paragraph's own new place may have no stop to walk on from).
    auto formatParagraphAt = [this](const VisiblePosition& paragraph, VisiblePosition& formatted) {
        const VisiblePosition last = endOfParagraph(paragraph);
        LivePosition next(last.isNull() ? Position() : last.next().deepEquivalent());
        VisiblePosition caret = editablePlace(paragraph);
        setEndingSelection(VisibleSelection(caret.deepEquivalent(), caret.affinity()));
        doApply();
        formatted = endingSelection().visibleStart();
        return VisiblePosition(next.position());
    };

    VisiblePosition formatted;
    VisiblePosition nextParagraph = formatParagraphAt(visibleStart, formatted);
    LivePosition rangeStart(formatted.deepEquivalent());
    while (!nextParagraph.isNull() && nextParagraph != VisiblePosition(lastParagraph.position())) {
        if (!nextParagraph.deepEquivalent().node()->inDocument() ||
            !lastParagraphNode->inDocument() ||
            comparePositions(nextParagraph.deepEquivalent(), formatted.deepEquivalent()) <= 0)
            break;
        nextParagraph = formatParagraphAt(nextParagraph, formatted);
    }
    // An end in an island stands for the island's paragraph; the place after a block island
    // would be the next paragraph's.
    Position endPlace = end.position();
    if (Node* island = enclosingIsland(endPlace.node()))
        endPlace = positionBeforeNode(island);
    VisiblePosition lastCaret = editablePlace(VisiblePosition(endPlace));
    setEndingSelection(VisibleSelection(lastCaret.deepEquivalent(), visibleEnd.affinity()));
    doApply();
    visibleEnd = endingSelection().visibleEnd();
    setEndingSelection(
        VisibleSelection(rangeStart.position(), visibleEnd.deepEquivalent(), DOWNSTREAM));
    return true;
}

// A paragraph that starts after a br inside a link or formatting has its start inside them: no
// block may go there. Each inline element around the block is split at it, what lies before it
// going into a copy in front, and the block goes between the two halves (an emptied half goes).
// The paragraph moved in then takes copies of those elements inside the block.
void FormatBlockCommand::leaveInlineElements(Element* block) {
    RefPtr<Element> blockNode = block;
    while (Node* parent = blockNode->parentNode()) {
        if (!parent->isElementNode() || isBlockElement(parent) || !parent->isContentEditable() ||
            parent->rootEditableElement() == parent)
            return;
        RefPtr<Element> element = static_cast<Element*>(parent);
        if (blockNode->previousSibling())
            splitElement(element, blockNode);
        removeNode(blockNode);
        insertNodeBefore(blockNode, element);
        if (!element->firstChild())
            removeNode(element);
    }
}

void FormatBlockCommand::doApply() {
    if (endingSelection().isNone() || !endingSelection().rootEditableElement())
        return;

    VisiblePosition visibleEnd = caretStopOrPlace(endingSelection().visibleEnd());
    VisiblePosition visibleStart = caretStopOrPlace(endingSelection().visibleStart());
    // A range that runs out of its editable root formats the part inside it, to the root's last
    // stop: a paragraph starting outside does not end it early, and the root's last paragraph,
    // wholly inside it, is formatted even when it is empty. Unlike a deletion's cut, only the
    // start's root counts (a range that starts in none is formatted as it is), and the end goes
    // to the root's last caret stop rather than past its last child.
    Element* startRoot = editableRootAround(visibleStart.deepEquivalent().node());
    Node* endNode = visibleEnd.deepEquivalent().node();
    bool endCut = false;
    if (endingSelection().isRange() && startRoot && endNode && !startRoot->contains(endNode)) {
        VisiblePosition last = lastPositionInNode(startRoot);
        endCut = !last.isNull();
        if (endCut)
            visibleEnd = last;
    }
    // A range that only touches the start of the next paragraph leaves that paragraph alone.
    if (!endCut && visibleStart != visibleEnd && isStartOfParagraph(visibleEnd)) {
        VisiblePosition before = visibleEnd.previous(true);
        setEndingSelection(
            before.isNull()
                ? VisibleSelection(visibleStart.deepEquivalent(), endingSelection().affinity())
                : VisibleSelection(visibleStart.deepEquivalent(), before.deepEquivalent(),
                                   endingSelection().affinity()));
    } else if (endingSelection().isRange()) {
        setEndingSelection(VisibleSelection(visibleStart.deepEquivalent(),
                                            visibleEnd.deepEquivalent(),
                                            endingSelection().affinity()));
    } else {
        setEndingSelection(
            VisibleSelection(visibleStart.deepEquivalent(), endingSelection().affinity()));
    }

    if (endingSelection().isRange() && modifyRange())
        return;

    String prefix;
    String localName;
    ExceptionCode ec = 0;
    if (!Document::parseQualifiedName(m_tagName.string(), prefix, localName, ec))
        return;
    HTMLNames::init();
    QualifiedName blockName(AtomicString(prefix), AtomicString(localName),
                            HTMLNames::xhtmlNamespaceURI);

    visibleStart = endingSelection().visibleStart();
    Element* enclosingBlock = blockAround(visibleStart);
    VisiblePosition paragraphStart = startOfParagraph(visibleStart);
    VisiblePosition paragraphEnd = endOfParagraph(visibleStart);
    if (!enclosingBlock || paragraphStart.isNull() || paragraphEnd.isNull())
        return;
    // The block of the paragraph formatted, taken at its start.
    Element* paragraphBlock = blockAround(paragraphStart);
    if (!paragraphBlock || paragraphBlock->tagName().matches(blockName))
        return;
    VisiblePosition blockStart = firstPositionInNode(enclosingBlock);
    VisiblePosition blockEnd = lastPositionInNode(enclosingBlock);
    RefPtr<Element> blockNode = createHTMLElement(document(), blockName);
    RefPtr<Element> placeholder = createBreakElement(document());

    // The stop beside an island lies in it: the root is the one around the island.
    Node* root = editableRootAround(endingSelection().start().node());
    if (!root)
        return;
    if (validBlockTag(enclosingBlock->nodeName().lower()) && paragraphStart == blockStart &&
        paragraphEnd == blockEnd && enclosingBlock != root &&
        !root->isDescendantOf(enclosingBlock) && enclosingBlock->isContentEditable())
        insertNodeBefore(blockNode, enclosingBlock);
    else
        insertNodeAt(blockNode, paragraphStart.deepEquivalent().upstream());
    leaveInlineElements(blockNode.get());
    appendNode(placeholder, blockNode);

    VisiblePosition destination(Position(placeholder, 0), DOWNSTREAM);
    if (paragraphStart == paragraphEnd && !lineBreakExistsAtVisiblePosition(paragraphStart)) {
        setEndingSelection(VisibleSelection(destination.deepEquivalent(), DOWNSTREAM));
        return;
    }
    moveParagraph(paragraphStart, paragraphEnd, destination, true, false);
}

} // namespace Tessaron
