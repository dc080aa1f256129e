/*
 * Runs an edit as a chain of recorded steps, and holds the basic steps that change the tree and
 * its text. Building methods such as insertNodeAt lead to applyCommandToComposite, which passes
 * the ending selection into a step, applies it, takes the selection back and records the step.
 * Undo and redo walk that record backwards or forwards. The simple steps set m_applied only when
 * their change succeeded; without it their undo does nothing. Kept positions are carried apart
 * from the steps, through NodeCopies, where content moves between nodes.
 */
#include "core/document/editing/CompositeEditCommand.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Element.h"
#include "core/document/dom/LivePosition.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/platform/HTMLNames.h"
#include "document/editing/RemoveNodeCommand.h"
#include "document/editing/RemoveNodePreservingChildrenCommand.h"
#include "document/editing/SplitElementCommand.h"
#include "document/editing/SplitTextNodeCommand.h"
#include "document/editing/WrapContentsInDummySpanCommand.h"

namespace Tessaron {

using namespace HTMLNames;

CompositeEditCommand::CompositeEditCommand(Document* document) : EditCommand(document) {}

CompositeEditCommand::~CompositeEditCommand() = default;

void CompositeEditCommand::doUnapply() {
    // Later steps build on the state earlier ones left, so they are undone newest first. Counting
    // i down to 1 and indexing i - 1 keeps the unsigned index from wrapping, also when the record
    // is empty.
    for (size_t i = m_commands.size(); i > 0; --i)
        m_commands[i - 1]->unapply();
}

void CompositeEditCommand::doReapply() {
    for (size_t i = 0; i < m_commands.size(); ++i)
        m_commands[i]->reapply();
}

void CompositeEditCommand::applyCommandToComposite(PassRefPtr<EditCommand> commandArg) {
    // PassRefPtr gives its pointer away when copied, and the command is needed several times here.
    RefPtr<EditCommand> command = commandArg;
    if (!command)
        return;
    command->setParent(this);
    // The step starts with the selection the previous one left; one that sets no selection of its
    // own hands the same one back.
    command->setStartingSelection(endingSelection());
    command->setEndingSelection(endingSelection());
    command->apply();
    setEndingSelection(command->endingSelection());
    // Recorded even if the step refused to act: for the simple steps below, m_applied is then
    // unset and undo does nothing.
    m_commands.append(command);
}

void CompositeEditCommand::removeNode(PassRefPtr<Node> node) {
    applyCommandToComposite(RemoveNodeCommand::create(node));
}

void CompositeEditCommand::insertNodeBefore(PassRefPtr<Node> insertChild,
                                            PassRefPtr<Node> refChild) {
    applyCommandToComposite(InsertNodeBeforeCommand::create(insertChild, refChild));
}

void CompositeEditCommand::appendNode(PassRefPtr<Node> node, PassRefPtr<Element> parent) {
    applyCommandToComposite(AppendNodeCommand::create(parent, node));
}

void CompositeEditCommand::splitTextNode(PassRefPtr<Text> text, int offset) {
    applyCommandToComposite(SplitTextNodeCommand::create(text, offset));
}

void CompositeEditCommand::wrapContentsInDummySpan(PassRefPtr<Element> element) {
    applyCommandToComposite(WrapContentsInDummySpanCommand::create(element));
}

void CompositeEditCommand::splitElement(PassRefPtr<Element> elementArg, PassRefPtr<Node> atChild) {
    RefPtr<Element> element = elementArg;
    // The children before `atChild` move as they are into the copy in front: a place kept among
    // them goes beside the child next to it; one at the split stays with `element`.
    if (atChild && atChild->parentNode() == element && atChild->previousSibling())
        carryPlacesWithChildren(element.get(), element.get(), atChild.get(),
                                static_cast<int>(atChild->nodeIndex()) - 1);
    // Runs after the carrying, which has to find the front children still in element. If atChild
    // has index 2, places 0 and 1 have gone with those children and place 2 stays.
    applyCommandToComposite(SplitElementCommand::create(element, atChild));
}

void CompositeEditCommand::carryPlacesWithChildren(Node* parent, Node* newParent, Node* stop,
                                                   int lastPlace) {
    NodeCopies copies;
    copies.addPart(parent, newParent, 0, lastPlace);
    // A null stop takes in all the children. Each is noted as its own copy because the node itself
    // moves.
    for (Node* child = parent->firstChild(); child && child != stop; child = child->nextSibling())
        copies.addWhole(child, child);
    document()->carryLivePositionsIntoCopies(copies);
}

// The base is initialised before the members, so documentOf sees insertChild before m_insertChild
// takes its pointer.
InsertNodeBeforeCommand::InsertNodeBeforeCommand(PassRefPtr<Node> insertChild,
                                                 PassRefPtr<Node> refChild)
    : SimpleEditCommand(documentOf(insertChild.get())), m_insertChild(insertChild),
      m_refChild(refChild) {}

InsertNodeBeforeCommand::~InsertNodeBeforeCommand() = default;

// A node that already has a parent is refused: undo could not put it back where it was.
void InsertNodeBeforeCommand::doApply() {
    if (!m_insertChild || !m_refChild || m_insertChild->parentNode())
        return;
    ContainerNode* parent = m_refChild->parentNode();
    if (!parent)
        return;
    ExceptionCode ec = 0;
    parent->insertBefore(m_insertChild, m_refChild.get(), ec);
    m_applied = !ec;
}

void InsertNodeBeforeCommand::doUnapply() {
    if (!m_applied)
        return;
    m_applied = false;
    ExceptionCode ec = 0;
    // Leaves the node without a parent, the state doApply demands before it will insert it again.
    m_insertChild->remove(ec);
}

DeleteFromTextNodeCommand::DeleteFromTextNodeCommand(PassRefPtr<Text> node, unsigned offset,
                                                     unsigned count)
    : SimpleEditCommand(documentOf(node.get())), m_node(node), m_offset(offset), m_count(count) {}

DeleteFromTextNodeCommand::~DeleteFromTextNodeCommand() = default;

void DeleteFromTextNodeCommand::doApply() {
    if (!m_node || m_offset > m_node->length())
        return;
    ExceptionCode ec = 0;
    // Saved before the deletion, for undo: from "hello" with offset 1 and count 2 it keeps "el",
    // and undo puts that back at 1.
    m_text = m_node->substringData(m_offset, m_count, ec);
    m_node->deleteData(m_offset, m_count, ec);
    m_applied = !ec;
}

void DeleteFromTextNodeCommand::doUnapply() {
    if (!m_applied)
        return;
    m_applied = false;
    ExceptionCode ec = 0;
    m_node->insertData(m_offset, m_text, ec);
}

InsertIntoTextNodeCommand::InsertIntoTextNodeCommand(PassRefPtr<Text> node, unsigned offset,
                                                     const String& text)
    : SimpleEditCommand(documentOf(node.get())), m_node(node), m_offset(offset), m_text(text) {}

InsertIntoTextNodeCommand::~InsertIntoTextNodeCommand() = default;

void InsertIntoTextNodeCommand::doApply() {
    // Inserting nothing leaves m_applied false, so undo deletes nothing.
    if (!m_node || m_text.isEmpty())
        return;
    ExceptionCode ec = 0;
    m_node->insertData(m_offset, m_text, ec);
    m_applied = !ec;
}

void InsertIntoTextNodeCommand::doUnapply() {
    if (!m_applied)
        return;
    m_applied = false;
    ExceptionCode ec = 0;
    // Relies on the steps applied after this one being undone first, so that the inserted text is
    // again at m_offset.
    m_node->deleteData(m_offset, m_text.length(), ec);
}

AppendNodeCommand::AppendNodeCommand(PassRefPtr<Element> parent, PassRefPtr<Node> node)
    : SimpleEditCommand(documentOf(parent.get())), m_parent(parent), m_node(node) {}

AppendNodeCommand::~AppendNodeCommand() = default;

void AppendNodeCommand::doApply() {
    if (!m_parent || !m_node || m_node->parentNode())
        return;
    ExceptionCode ec = 0;
    m_parent->appendChild(m_node, ec);
    m_applied = !ec;
}

void AppendNodeCommand::doUnapply() {
    if (!m_applied)
        return;
    m_applied = false;
    ExceptionCode ec = 0;
    m_node->remove(ec);
}

PassRefPtr<Element> createBreakElement(Document* document) {
    HTMLNames::init();
    return createHTMLElement(document, brTag);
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
    // AppendNodeCommand takes an element as parent, so after the last child of any other parent
    // nothing is inserted.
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
    // position holds the node counted, so this plain pointer stays valid through the steps below.
    Node* refChild = position.node();
    if (!insertChild || !refChild)
        return;
    int offset = position.offset();
    // Character data that is not text, such as a comment, is not split: past offset 0 the new node
    // goes after it.
    if (refChild->isCharacterDataNode()) {
        if (offset <= 0) {
            insertNodeBefore(insertChild.release(), refChild);
        } else if (offset >= refChild->maxCharacterOffset() || !refChild->isTextNode()) {
            insertNodeAfter(insertChild.release(), refChild);
        } else {
            // Splitting "hello" at 2 puts a new node "he" in front and leaves "llo" in refChild,
            // so inserting before refChild lands between the halves.
            splitTextNodeKeepingNodes(static_cast<Text*>(refChild), static_cast<unsigned>(offset));
            insertNodeBefore(insertChild.release(), refChild);
        }
        return;
    }
    // An offset past the last child finds no child, and the node is appended.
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
    // Set before the insertion and outside the record: redo puts back the head with its text
    // already in it.
    static_cast<Text*>(head.get())->setData(text->data().substring(0, offset), ec);
    insertNodeBefore(head, text);
    if (head->parentNode() == text->parentNode()) {
        NodeCopies copies;
        copies.addPart(text, head.get(), 0, static_cast<int>(offset));
        // Has to come before the deletion, which takes the characters these places refer to out of
        // text.
        text->document()->carryLivePositionsIntoCopies(copies);
    }
    deleteTextFromNode(text, 0, offset);
}

void CompositeEditCommand::removeNodePreservingChildren(PassRefPtr<Node> node) {
    applyCommandToComposite(RemoveNodePreservingChildrenCommand::create(node));
}

void CompositeEditCommand::insertNodesAt(const NodeSnapshot& nodes, const Position& position,
                                         bool selectInserted) {
    RefPtr<Node> first;
    RefPtr<Node> last;
    for (const RefPtr<Node>& node : nodes) {
        // Only the first node uses position. Inserting it may split the text there, after which
        // the same offset would name a different place.
        if (!last)
            insertNodeAt(node, position);
        else
            insertNodeAfter(node, last);
        // A node that found no place ends the loop; those already inserted are still selected.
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
    // The selection is built from where the nodes stand now, so without a parent for both the old
    // one is kept.
    if (!first->parentNode() || !last->parentNode())
        return;
    setEndingSelection(selectInserted ? VisibleSelection(positionBeforeNode(first),
                                                         positionAfterNode(last), DOWNSTREAM)
                                      : VisibleSelection(positionAfterNode(last), DOWNSTREAM));
}

} // namespace Tessaron
