#include "document/editing/MoveSelectionCommand.h"

#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/LivePosition.h"
#include "core/document/dom/Range.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/ReplaceSelectionCommand.h"
#include "core/document/editing/VisibleUnits.h"

namespace Tessaron {

namespace {

constexpr EditAction moveAction = 25;
constexpr EditAction replaceForMoveAction = 27;

// Whether the deletion of `selection` takes the place of a destination in editable content:
// the deletion keeps to the editable root of the selection's start (of its end when the start
// lies in none), and takes nothing of a selection that no root holds at either end.
bool deletionReaches(const VisibleSelection& selection, const Position& destination) {
    Element* root = editableRootOfRange(selection.start().upstream(), selection.end().downstream());
    return root && root == editableRootAround(destination.node());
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
    // it (at its end's caret stop, with no text, br or island between them) goes where the
    // deletion leaves the caret: before what followed the selection, which the deletion may
    // join there. Any other is kept through the deletion (also into the copy that the deletion's
    // join makes of what it moves); when the deletion takes the destination's node, the fragment
    // goes to the caret too. A destination the deletion does not reach (in another root than the
    // one it keeps to, or anywhere when no root holds the selection) stays where it is.
    bool atSelection = false;
    if (selection.isRange() && deletionReaches(selection, position)) {
        VisiblePosition stop = caretStopAt(position);
        RefPtr<Range> afterEnd =
            Range::create(position.node()->document(), selection.end(), position);
        bool justAfter = (stop.isNull() || stop == caretStopAt(selection.end())) &&
                         plainText(afterEnd.get()).isEmpty();
        atSelection = comparePositions(selection.start(), position) <= 0 &&
                      (comparePositions(position, selection.end()) <= 0 || justAfter);
        atSelection |= !stop.isNull() && stop == caretStopAt(selection.start());
    }
    // One after the selection belongs with what follows it: what the deletion joins in front of
    // it, from before it, stays in front of it.
    LivePosition kept(position,
                      selection.isRange() && comparePositions(selection.end(), position) < 0
                          ? DOWNSTREAM
                          : UPSTREAM);

    deleteSelection(m_smartMove, true, false, true);

    position = atSelection || !m_destination.node()->inDocument() ? endingSelection().start()
                                                                  : kept.position();

    setEndingSelection(VisibleSelection(position, endingSelection().affinity()));
    if (!position.node() || !position.node()->inDocument())
        return;
    applyCommandToComposite(ReplaceSelectionCommand::create(position.node()->document(), m_fragment,
                                                            true, m_smartMove, false, true, false,
                                                            replaceForMoveAction));
}

} // namespace Tessaron
