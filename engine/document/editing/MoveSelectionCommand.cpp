#include "document/editing/MoveSelectionCommand.h"

#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/LivePosition.h"
#include "core/document/editing/ReplaceSelectionCommand.h"
#include "core/document/editing/VisibleUnits.h"

namespace Tessaron {

namespace {

constexpr EditAction moveAction = 25;
constexpr EditAction replaceForMoveAction = 27;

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
    // destination inside the selection, or at its start's or its end's caret stop, goes where
    // the deletion leaves the caret: before what followed the selection, which the deletion may
    // join there. Any other is kept through the deletion (also into the copy that the deletion's
    // join makes of what it moves); when the deletion takes the destination's node, the fragment
    // goes to the caret too.
    bool atSelection = false;
    if (selection.isRange()) {
        VisiblePosition stop = caretStopAt(position);
        atSelection = comparePositions(selection.start(), position) <= 0 &&
                      comparePositions(position, selection.end()) <= 0;
        atSelection |= !stop.isNull() && (stop == caretStopAt(selection.start()) ||
                                          stop == caretStopAt(selection.end()));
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
