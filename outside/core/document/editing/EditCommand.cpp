/*
 * Wraps each change a subclass makes in doApply, doUnapply or doReapply with the selection update
 * that must follow it, so subclasses only record selections and leave the frame to this base.
 */
#include "core/document/editing/EditCommand.h"

#include "core/cache/Frame.h"
#include "core/document/editing/SelectionController.h"

namespace Tessaron {

EditCommand::EditCommand(Document* document) : m_document(document) {
    // Without a document or a frame, both selections stay default-constructed.
    if (Frame* frame = document ? document->frame() : nullptr) {
        m_startingSelection = frame->selection()->selection();
        m_endingSelection = m_startingSelection;
    }
}

EditCommand::~EditCommand() = default;

EditAction EditCommand::editingAction() const {
    return EditActionUnspecified;
}

bool EditCommand::isInsertTextCommand() const {
    return false;
}

bool EditCommand::isTypingCommand() const {
    return false;
}

bool EditCommand::preservesTypingStyle() const {
    return false;
}

void EditCommand::apply() {
    doApply();
    // Read only after doApply returns, so an ending selection set during the change is the one
    // shown.
    updateFrameSelection(m_endingSelection);
}

void EditCommand::unapply() {
    doUnapply();
    updateFrameSelection(m_startingSelection);
}

void EditCommand::reapply() {
    doReapply();
    updateFrameSelection(m_endingSelection);
}

void EditCommand::updateFrameSelection(const VisibleSelection& selection) {
    // A nested command must not move the frame's selection while its parent is still partway
    // through its steps.
    if (m_parent || !m_document)
        return;
    // Looked up at each call rather than kept from construction; with no frame, the document
    // change stands and only the selection update is skipped.
    if (Frame* frame = m_document->frame())
        frame->selection()->setSelection(selection);
}

void EditCommand::doReapply() {
    doApply();
}

} // namespace Tessaron
