#include "document/editing/MoveSelectionCommand.h"

#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/LivePosition.h"
#include "core/document/dom/Range.h"
#include "core/document/editing/ReplaceSelectionCommand.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

namespace {

constexpr EditAction moveAction = 25;
constexpr EditAction replaceForMoveAction = 27;

// What a move counts to find its destination again when the deletion copies the content around
// it: each character of editable text, and each island (content the user may not edit inside
// content he may) as one whole.
bool isIsland(const Node* node) {
    return !node->isContentEditable() && node->parentNode() &&
           node->parentNode()->isContentEditable();
}

// One unit: a character (its text node and index) or an island (index -1).
struct Unit {
    Node* node = nullptr;
    int index = -1;

    Position before() const { return index < 0 ? positionBeforeNode(node) : Position(node, index); }
    Position after() const {
        return index < 0 ? positionAfterNode(node) : Position(node, index + 1);
    }
};

// Calls `visit` with each unit from `from` on in tree order, within `root`, until it returns
// false.
template <typename Visit> void walkUnits(const Position& from, Node* root, Visit visit) {
    Node* node = from.node();
    int index = 0;
    if (node->isCharacterDataNode())
        index = from.offset();
    else if (Node* child = node->childNode(static_cast<unsigned>(from.offset())))
        node = child;
    else
        node = node == root ? nullptr : node->traverseNextSibling(root);
    while (node) {
        if (isIsland(node)) {
            if (!visit(Unit{node, -1}))
                return;
            node = node->traverseNextSibling(root);
            continue;
        }
        if (node->isTextNode() && node->isContentEditable()) {
            for (int i = index, length = node->maxCharacterOffset(); i < length; ++i) {
                if (!visit(Unit{node, i}))
                    return;
            }
        }
        index = 0;
        node = node->traverseNextNode(root);
    }
}

// The units from `from` up to `to`.
unsigned unitsBetween(const Position& from, const Position& to, Node* root) {
    unsigned count = 0;
    walkUnits(from, root, [&](const Unit& unit) {
        if (comparePositions(unit.before(), to) >= 0)
            return false;
        ++count;
        return true;
    });
    return count;
}

// Whether a unit or a br lies between two places; the paragraph break between a paragraph's end
// and the next one's start alone is none.
bool anythingBetween(const Position& from, const Position& to, Node* root) {
    if (unitsBetween(from, to, root))
        return true;
    HTMLNames::init();
    Node* node = from.node();
    if (!node->isCharacterDataNode()) {
        Node* child = node->childNode(static_cast<unsigned>(from.offset()));
        node = child ? child : node == root ? nullptr : node->traverseNextSibling(root);
    }
    for (; node && comparePositions(positionBeforeNode(node), to) < 0;
         node = node->traverseNextNode(root)) {
        if (node->isElementNode() && static_cast<Element*>(node)->hasTagName(HTMLNames::brTag))
            return true;
    }
    return false;
}

// The first unit at or after `from`; a null node when none follows.
Unit unitAt(const Position& from, Node* root) {
    Unit found;
    walkUnits(from, root, [&](const Unit& unit) {
        found = unit;
        return false;
    });
    return found;
}

// The place `count` units after `from`: just before the unit that follows them when
// `beforeNext` and there is one, else just after the last of them.
Position afterUnits(const Position& from, unsigned count, bool beforeNext, Node* root) {
    Unit last;
    Unit next;
    unsigned seen = 0;
    walkUnits(from, root, [&](const Unit& unit) {
        if (seen++ < count) {
            last = unit;
            return true;
        }
        next = unit;
        return false;
    });
    if (beforeNext && next.node)
        return next.before();
    return last.node ? last.after() : from;
}

} // namespace

MoveSelectionCommand::MoveSelectionCommand(PassRefPtr<DocumentFragment> fragment,
                                           const Position& destination, bool smartMove)
    : CompositeEditCommand(documentOf(destination.node())), m_fragment(fragment),
      m_destination(destination), m_smartMove(smartMove) {}

MoveSelectionCommand::~MoveSelectionCommand() = default;

EditAction MoveSelectionCommand::editingAction() const {
    return moveAction;
}

void MoveSelectionCommand::doApply() {
    VisibleSelection selection = endingSelection();
    Position position = m_destination;
    // A destination the user may not edit (outside the editable root, or in an island inside
    // it) takes nothing, so nothing is deleted either.
    if (!position.node() || !position.node()->isContentEditable())
        return;

    // The fragment goes between what was before the destination and what was after it. A
    // destination inside the selection, just before it (at its start's caret stop) or just after
    // it (no text, br or island between them) goes where the deletion leaves the caret: before
    // what followed the selection, which the deletion may join there. Any other is kept through
    // the deletion; when the deletion takes the destination's node, the fragment goes to the
    // caret too.
    bool atSelection = false;
    if (selection.isRange()) {
        VisiblePosition stop = caretStopAt(position);
        Element* root = position.node()->rootEditableElement();
        atSelection = comparePositions(selection.start(), position) <= 0 &&
                      (comparePositions(position, selection.end()) <= 0 ||
                       (root && !anythingBetween(selection.end(), position, root)));
        atSelection |= !stop.isNull() && stop == caretStopAt(selection.start());
    }
    // One after the selection belongs with what follows it: what the deletion joins in front of
    // it, from before it, stays in front of it.
    LivePosition kept(position,
                      selection.isRange() && comparePositions(selection.end(), position) < 0
                          ? DOWNSTREAM
                          : UPSTREAM);

    // A destination after the selection in content the deletion joins to the selection's place
    // is copied there, not moved, so no kept place follows it: it is found again by the units
    // between the selection and it. It belongs with the unit after it when that unit lies in its
    // paragraph, else with the unit before it.
    Element* root = position.node()->rootEditableElement();
    unsigned unitsAfterSelection = 0;
    bool withNextUnit = false;
    if (!atSelection && root && selection.isRange() &&
        comparePositions(selection.end(), position) < 0) {
        unitsAfterSelection = unitsBetween(selection.end(), position, root);
        Unit next = unitAt(position, root);
        withNextUnit = next.node && startOfParagraph(canonicalPosition(position)) ==
                                        startOfParagraph(canonicalPosition(next.before()));
    }

    deleteSelection(m_smartMove, true, false, true);

    if (atSelection || !m_destination.node()->inDocument()) {
        position = endingSelection().start();
    } else {
        position = kept.position();
        Position caret = endingSelection().start();
        if (unitsAfterSelection && caret.node() && root->inDocument() &&
            unitsBetween(caret, position, root) != unitsAfterSelection)
            position = afterUnits(caret, unitsAfterSelection, withNextUnit, root);
    }

    setEndingSelection(VisibleSelection(position, endingSelection().affinity()));
    if (!position.node() || !position.node()->inDocument())
        return;
    applyCommandToComposite(ReplaceSelectionCommand::create(position.node()->document(), m_fragment,
                                                            true, m_smartMove, false, true, false,
                                                            replaceForMoveAction));
}

} // namespace Tessaron
