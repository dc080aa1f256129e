/*
 * Turns editing requests into command objects, runs them and moves them between two stacks. Each
 * request method checks its preconditions, then hands a new command to applyCommand, the one place
 * where a new command enters the undo stack. Undo and redo work from the stack ends, so commands
 * are reversed newest first.
 */
#include "core/document/editing/Editor.h"

#include "core/cache/Frame.h"
#include "core/document/css/CSSMutableStyleDeclaration.h"
#include "core/document/dom/DocumentFragment.h"
#include "core/document/editing/VisibleUnits.h"
#include "document/editing/CreateLinkCommand.h"
#include "document/editing/FormatBlockCommand.h"
#include "document/editing/MoveSelectionCommand.h"
#include "document/editing/RemoveFormatCommand.h"

namespace Tessaron {

bool Editor::formatBlock(const String& tagName) {
    Document* document = m_frame->document();
    // The check uses a lowercased copy, so "H1" passes as "h1", but the command receives the tag
    // as given.
    if (!document || !validBlockTag(tagName.lower()))
        return false;
    applyCommand(FormatBlockCommand::create(document, AtomicString(tagName)));
    return true;
}

bool Editor::moveSelection(PassRefPtr<DocumentFragment> fragment, const Position& destination,
                           bool smartMove) {
    if (!m_frame->document() || !fragment)
        return false;
    applyCommand(MoveSelectionCommand::create(fragment, destination, smartMove));
    return true;
}

bool Editor::createLink(const String& url) {
    Document* document = m_frame->document();
    if (!document)
        return false;
    // The command's outcome is not examined: true means it was applied and recorded.
    applyCommand(CreateLinkCommand::create(document, url));
    return true;
}

bool Editor::removeFormat() {
    Document* document = m_frame->document();
    if (!document)
        return false;
    applyCommand(RemoveFormatCommand::create(document));
    return true;
}

void Editor::applyCommand(PassRefPtr<EditCommand> commandArg) {
    RefPtr<EditCommand> command = commandArg;
    if (!command)
        return;
    command->apply();
    m_undoStack.append(command);
    // A new command changes the document that undone commands would be reapplied to, so they are
    // dropped.
    m_redoStack.clear();
}

void Editor::undo() {
    if (m_undoStack.isEmpty())
        return;
    // This reference keeps the command alive once removeLast drops the stack's own.
    RefPtr<EditCommand> command = m_undoStack.last();
    m_undoStack.removeLast();
    command->unapply();
    m_redoStack.append(command);
}

void Editor::redo() {
    if (m_redoStack.isEmpty())
        return;
    RefPtr<EditCommand> command = m_redoStack.last();
    m_redoStack.removeLast();
    // Going through applyCommand here would clear the remaining redo entries: after undoing B then
    // A, redoing A must leave B.
    command->reapply();
    m_undoStack.append(command);
}

// The typing style is editing state that the frame holds.
void Frame::setTypingStyle(PassRefPtr<CSSMutableStyleDeclaration> style) {
    m_typingStyle = style;
}

} // namespace Tessaron
