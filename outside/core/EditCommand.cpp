/*
 * Forwards the public apply, unapply and reapply calls to virtual do methods, and gives the
 * defaults for the queries about a command's kind.
 */
#include "core/EditCommand.h"

namespace Tessaron {

EditCommand::EditCommand(Document* document) : m_document(document) {}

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
}

void EditCommand::unapply() {
    doUnapply();
}

void EditCommand::reapply() {
    doReapply();
}

// Redo runs doApply() again unless overridden, as CompositeEditCommand does to replay its recorded
// steps.
void EditCommand::doReapply() {
    doApply();
}

} // namespace Tessaron
