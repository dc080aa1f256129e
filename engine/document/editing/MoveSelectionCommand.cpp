#include "document/editing/MoveSelectionCommand.h"

#include "core/document/dom/DocumentFragment.h"
#include "core/document/editing/ReplaceSelectionCommand.h"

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

    // The deletion shortens the destination's text node when the selection ends in it before
    // the destination.
    Node* node = position.node();
    if (selection.end().node() == node && selection.end().offset() < position.offset()) {
        int offset = position.offset() - selection.end().offset();
        if (selection.start().node() == node)
            offset += selection.start().offset();
        position = Position(node, offset);
    }

    deleteSelection(m_smartMove, true, false, true);

    // When the deletion took the destination's node, the moved content goes where the deletion
    // left the caret.
    if (!position.node()->inDocument())
        position = endingSelection().start();

    setEndingSelection(VisibleSelection(position, endingSelection().affinity()));
    if (!position.node() || !position.node()->inDocument())
        return;
    applyCommandToComposite(ReplaceSelectionCommand::create(position.node()->document(), m_fragment,
                                                            true, m_smartMove, false, true, false,
                                                            replaceForMoveAction));
}

} // namespace Tessaron
