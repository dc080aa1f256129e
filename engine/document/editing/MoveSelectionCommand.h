#pragma once
// Moves the selected content to another place: deletes the selection, then inserts the fragment
// it was given at the destination.

#include "core/document/editing/CompositeEditCommand.h"

namespace Tessaron {

class DocumentFragment;

class MoveSelectionCommand final : public CompositeEditCommand {
public:
    // The command's document is the destination node's.
    static PassRefPtr<MoveSelectionCommand> create(PassRefPtr<DocumentFragment> fragment,
                                                   const Position& destination, bool smartMove) {
        return adoptRef(new MoveSelectionCommand(fragment, destination, smartMove));
    }
    ~MoveSelectionCommand() override;

    EditAction editingAction() const override;

private:
    MoveSelectionCommand(PassRefPtr<DocumentFragment>, const Position& destination, bool smartMove);
    void doApply() override;

    RefPtr<DocumentFragment> m_fragment;
    Position m_destination;
    bool m_smartMove;
};

} // namespace Tessaron
