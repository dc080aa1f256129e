#pragma once
// Stand-in: composite commands with their building steps and paragraph operations, layout-free.
// A command made of other commands. Its building operations create a step, apply it and record
// it; undo walks the record backwards undoing each step, redo walks it forwards redoing each.
//
// Virtual operations continue the command table after doReapply with deleteTextFromNode and
// removeNode.
//
// The paragraph-level operations (moveParagraph, deleteSelection, inputText, ...) work on the
// render-less paragraph model of VisibleUnits.h, and make every change through recorded steps
// that redo onto the very nodes of their first apply (text is split by inserting a new node for
// the head and deleting it from the old one), so redo gives back the state after apply. The
// primitives InsertNodeBeforeCommand and AppendNodeCommand refuse a node that has a parent.

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Element.h"
#include "core/document/editing/EditCommand.h"
#include "core/document/editing/EditingHelpers.h"
#include "zarn/Vector.h"

namespace Tessaron {

class DocumentFragment;
class Element;
class LivePosition;
class Node;
class Text;

class CompositeEditCommand : public EditCommand {
public:
    ~CompositeEditCommand() override;

    // The steps applied so far, oldest first.
    const Zarn::Vector<RefPtr<EditCommand>>& commands() const { return m_commands; }

protected:
    explicit CompositeEditCommand(Document*);

    void doUnapply() override;
    void doReapply() override;

    virtual void deleteTextFromNode(PassRefPtr<Text>, unsigned offset, unsigned count);
    virtual void removeNode(PassRefPtr<Node>);

    // Applies `command` inside this one (from this one's ending selection, which becomes the
    // command's ending selection afterwards) and keeps it in the record.
    void applyCommandToComposite(PassRefPtr<EditCommand>);
    void insertNodeBefore(PassRefPtr<Node> insertChild, PassRefPtr<Node> refChild);
    void insertNodeAfter(PassRefPtr<Node> insertChild, PassRefPtr<Node> refChild);
    // Inserts at a position: before the child at the offset of a container (appended past the
    // last), before or after a text node at its ends and between its halves inside it, before a
    // br or similar element at offset 0 and after it otherwise. A position inside a non-editable
    // island of editable content stands for the place before the island (after it at its end).
    void insertNodeAt(PassRefPtr<Node>, const Position&);
    void appendNode(PassRefPtr<Node>, PassRefPtr<Element> parent);
    void insertTextIntoNode(PassRefPtr<Text>, unsigned offset, const String&);
    void splitTextNode(PassRefPtr<Text>, int offset);
    void wrapContentsInDummySpan(PassRefPtr<Element>);
    void splitElement(PassRefPtr<Element>, PassRefPtr<Node> atChild);
    void removeNodePreservingChildren(PassRefPtr<Node>);
    // Removes the node, then its ancestors that hold no text and no br, up to the editable root
    // and short of the first that holds `keep` (a place content is about to go).
    void removeNodeAndPruneAncestors(PassRefPtr<Node>, Node* keep = nullptr);

    // Deletes the ending selection when it is a range and leaves a caret where it began. The
    // range grows over the inline elements it starts or ends, and is cut to its editable root.
    // With `mergeBlocksAfterDelete`, a range that ran over paragraphs joins what is left of the
    // last one to the first, within the root, and the caret goes to the start of what was
    // joined; when nothing is left of it, only its emptied block or the br that ended it goes.
    // With nothing to join, a caret left outside the block of the paragraph whose rest is kept
    // goes to where the range ended. The smart, replace and special-element flags change nothing
    // in this model.
    void deleteSelection(bool smartDelete = false, bool mergeBlocksAfterDelete = true,
                         bool replace = false, bool expandForSpecialElements = true);
    // Moves the paragraph content from `start` to `end` (with the inline elements around it, and
    // a non-editable island at either end whole) to `destination`: copied, deleted, the emptied
    // paragraph's br or block removed, then inserted by a replace step. It keeps its look: the
    // copy is wrapped in copies of the formatting elements and links above it that the
    // destination lacks, and the destination's block is pulled out of those above it that the
    // content lacked. The kept places inside it go with the copy. With `preserveSelection`
    // the ending selection keeps its place in the moved content; `preserveStyle` false asks the
    // replace step to match the destination style (no change in this model).
    void moveParagraph(const VisiblePosition& start, const VisiblePosition& end,
                       const VisiblePosition& destination, bool preserveSelection = false,
                       bool preserveStyle = true);
    // Wraps each run of inline content of the ending selection (a range) in a copy of the
    // element (the element itself for the first run); text is split at the ends first.
    void applyStyledElement(PassRefPtr<Element>);
    // A link around either end of the selection that is only partly selected is pushed down:
    // its content outside the selection is wrapped in copies of it and the link itself removed,
    // so that the selection lies in no part of it. A link whose whole content is selected is
    // held whole: the selection grows to hold it. A link the user may not edit is left alone.
    // The selection follows the content it held.
    void pushPartiallySelectedAnchorElementsDown();
    // With the caret alone in an empty list item (at it, not only on its caret stop), moves it
    // out of its list into a new block (a list item when the list sits in another list, a div
    // otherwise). A list inside a paragraph's block puts the new block beside that block, split
    // around it. False when there is no such item.
    bool breakOutOfEmptyListItem();
    // Moves `node` out of each element around it up to `outermost`, from the innermost out: an
    // element with children on both sides of it is split there; one left empty goes.
    void leaveElementsUpTo(PassRefPtr<Node>, Node* outermost);
    // Types text at the ending selection (deleting a range first): line feeds become br elements.
    // With a typing style on the frame the text goes outside the inline elements around the caret
    // and, when the style holds properties, into a span with that style.
    void inputText(const String&, bool selectInsertedText = false);
    // Where inline content put at a place straight in a list goes, so that it never stands
    // straight in a list that held none: beside the inline content the list holds there, on its
    // line; else at the first caret stop of the item after the place; else in a new item there.
    Position inlinePlaceInList(const Position&);

    // Inserts the nodes in order at the position (each after the one before) and sets the ending
    // selection around them, or to a caret after them.
    void insertNodesAt(const NodeSnapshot&, const Position&, bool selectInserted);
    // Sets the ending selection around the nodes from `first` to `last`, or to a caret after them.
    void selectInsertedNodes(Node* first, Node* last, bool selectInserted);

private:
    // Splits the formatting elements around an inline place, and the plain inline elements
    // between them, so that the place lies outside all of them; returns the place between the
    // halves. Links and blocks stay whole: formatting above them goes inside them first, down
    // to the innermost.
    Position splitFormattingAround(const Position&);
    // Moves `element` out of the inline elements from its parent up to `top`, which then hold
    // all of its children inside it; false when that could not be done.
    bool pullOutOfFormatting(Element*, Element* top);
    // Pulls the blocks around `place` out of the formatting elements and links above them that
    // lie below `shared`, which then lie inside the blocks; returns the same place.
    Position leaveFormattingBelow(const Position& place, Node* shared);
    // Moves the children of the element from `from` on into a copy of it just after it.
    void splitOffTail(Element*, Node* from);
    void pushAnchorElementDown(Element*, const LivePosition& start, const LivePosition& end);
    void splitTextNodeKeepingNodes(Text*, unsigned offset);
    // Before the children of `parent` up to `stop` (all when null) move as they are into
    // `newParent`: the kept places among them, and at the parent's places 0..`lastPlace`, go
    // along, a place between two children beside the child next to it.
    void carryPlacesWithChildren(Node* parent, Node* newParent, Node* stop, int lastPlace);
    void removeRange(const Position& start, const Position& end);

    Zarn::Vector<RefPtr<EditCommand>> m_commands;
};

// A new br element of the document.
PassRefPtr<Element> createBreakElement(Document*);
// The list item (a block child of a list) around the caret when it holds no character and the
// caret is its only position; null otherwise.
Node* enclosingEmptyListItem(const VisiblePosition&);
// The nearest link element (an a element with an href) around the position's node.
Element* enclosingAnchorElement(const Position&);

// Inserts a parentless node before a child of some parent; undo takes it out again.
class InsertNodeBeforeCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<InsertNodeBeforeCommand> create(PassRefPtr<Node> insertChild,
                                                      PassRefPtr<Node> refChild) {
        return adoptRef(new InsertNodeBeforeCommand(insertChild, refChild));
    }
    ~InsertNodeBeforeCommand() override;

private:
    InsertNodeBeforeCommand(PassRefPtr<Node> insertChild, PassRefPtr<Node> refChild);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Node> m_insertChild;
    RefPtr<Node> m_refChild;
    bool m_applied = false;
};

// Deletes a run of a text node's data; undo inserts it again.
class DeleteFromTextNodeCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<DeleteFromTextNodeCommand> create(PassRefPtr<Text> node, unsigned offset,
                                                        unsigned count) {
        return adoptRef(new DeleteFromTextNodeCommand(node, offset, count));
    }
    ~DeleteFromTextNodeCommand() override;

private:
    DeleteFromTextNodeCommand(PassRefPtr<Text>, unsigned offset, unsigned count);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Text> m_node;
    unsigned m_offset;
    unsigned m_count;
    String m_text;
    bool m_applied = false;
};

// Inserts text into a text node's data; undo deletes it again.
class InsertIntoTextNodeCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<InsertIntoTextNodeCommand> create(PassRefPtr<Text> node, unsigned offset,
                                                        const String& text) {
        return adoptRef(new InsertIntoTextNodeCommand(node, offset, text));
    }
    ~InsertIntoTextNodeCommand() override;

private:
    InsertIntoTextNodeCommand(PassRefPtr<Text>, unsigned offset, const String&);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Text> m_node;
    unsigned m_offset;
    String m_text;
    bool m_applied = false;
};

// Appends a parentless node to an element; undo takes it out again.
class AppendNodeCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<AppendNodeCommand> create(PassRefPtr<Element> parent, PassRefPtr<Node> node) {
        return adoptRef(new AppendNodeCommand(parent, node));
    }
    ~AppendNodeCommand() override;

private:
    AppendNodeCommand(PassRefPtr<Element> parent, PassRefPtr<Node>);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Element> m_parent;
    RefPtr<Node> m_node;
    bool m_applied = false;
};

} // namespace Tessaron
