// The formatting and typing steps of CompositeEditCommand: wrapping a range in an element,
// splitting and leaving the formatting around a place, typing text and leaving lists.

#include "core/cache/Frame.h"
#include "core/document/css/CSSComputedStyleDeclaration.h"
#include "core/document/dom/CharacterData.h"
#include "core/document/editing/CompositeEditCommand.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

bool isListElement(const Node* node) {
    return isXHTMLTag(node, ulTag) || isXHTMLTag(node, olTag);
}

bool holdsCharacters(const Node* node) {
    for (const Node* n = node->firstChild(); n; n = n->traverseNextNode(node)) {
        if (n->isTextNode() && n->maxCharacterOffset() > 0)
            return true;
    }
    return false;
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

} // namespace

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
    // A list that formatting put inside a paragraph's block: the new block, which no paragraph
    // may hold, goes beside the outermost such block around the list.
    Node* paragraph = nullptr;
    for (Node* up = listParent; holdsOnlyInline(up); up = up->parentNode()) {
        if (isParagraphElement(up))
            paragraph = up;
    }
    ContainerNode* blockParent = paragraph ? paragraph->parentNode() : listParent;
    RefPtr<Element> newBlock =
        createHTMLElement(document(), isListElement(blockParent) ? liTag : divTag);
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
    if (paragraph)
        leaveElementsUpTo(newBlock, paragraph);
    setEndingSelection(VisibleSelection(Position(newBlock, 0), DOWNSTREAM));
    return true;
}

void CompositeEditCommand::leaveElementsUpTo(PassRefPtr<Node> nodeArg, Node* outermost) {
    RefPtr<Node> node = nodeArg;
    for (bool done = false; !done && node->parentNode();) {
        RefPtr<Element> element = static_cast<Element*>(node->parentNode());
        done = element == outermost;
        // Split where the node has siblings on both sides, so it is first in what follows.
        if (node->previousSibling() && node->nextSibling())
            splitElement(element, node);
        const bool after = node->previousSibling();
        removeNode(node);
        if (after)
            insertNodeAfter(node, element);
        else
            insertNodeBefore(node, element);
        if (!element->firstChild())
            removeNode(element);
    }
}

void CompositeEditCommand::inputText(const String& text, bool selectInsertedText) {
    if (endingSelection().isNone())
        return;
    // Text goes only into editable content. A range that reaches a root is cut to it by the
    // deletion, so the caret lands inside; one that no root holds at either end is left alone.
    if (!editableRootOfRange(endingSelection().start(), endingSelection().end()))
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
        // Nor does it take the links it starts or ends: it goes beside them, as it goes out of
        // them where content follows them.
        position = outsideIsland(position);
        while (Element* link = enclosingAnchorElement(position)) {
            // A link around the place's block is left alone: beside it is another paragraph.
            bool aroundBlock = false;
            for (Node* node = position.node(); node != link; node = node->parentNode())
                aroundBlock |= isBlockElement(node);
            if (!isEditableLink(link) || aroundBlock)
                break;
            if (!unitBetween(Position(link, 0), position))
                position = positionBeforeNode(link);
            else if (!unitBetween(position,
                                  Position(link, static_cast<int>(link->childNodeCount()))))
                position = positionAfterNode(link);
            else
                break;
        }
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
// holds its paragraphs straight in it): not a block or a comment. White space is content too,
// as every character is a caret unit. A line break ends its line, so a place after it is on no
// line of the list's.
bool isInlineLineContent(const Node* node, bool breakCounts) {
    if (!node || isBlockElement(node) || (!breakCounts && isXHTMLTag(node, brTag)))
        return false;
    return node->isElementNode() || node->isTextNode();
}

} // namespace

Position CompositeEditCommand::inlinePlaceInList(const Position& place) {
    HTMLNames::init();
    // A place in an island stands for the place beside it, where what is put there goes.
    Position position = outsideIsland(place);
    Node* list = position.node();
    if (!isListElement(list) || !list->isContentEditable())
        return place;
    Node* item = list->childNode(static_cast<unsigned>(position.offset()));
    Node* before = position.offset() > 0
                       ? list->childNode(static_cast<unsigned>(position.offset() - 1))
                       : nullptr;
    // Beside inline content the list already holds, the place is on that content's line.
    if (isInlineLineContent(before, false) || isInlineLineContent(item, true))
        return place;
    VisiblePosition stop =
        item && isBlockElement(item) ? firstPositionInNode(item) : VisiblePosition();
    // The item's first stop may itself be a place straight in a list (an empty list nested in
    // it), which takes the content into an item in turn.
    if (!stop.isNull() && stop.deepEquivalent().node()->isContentEditable()) {
        Position first = stop.deepEquivalent();
        return item->contains(first.node()) ? inlinePlaceInList(first) : first;
    }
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
    carryPlacesWithChildren(whole.get(), innermost.get(), nullptr,
                            static_cast<int>(children.size()));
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

} // namespace Tessaron
