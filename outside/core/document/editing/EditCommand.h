#pragma once
// Stand-in: the editing command base: apply, undo, redo and selections; no editor notifications.
// A command changes the document when applied and knows how to take the change back and make it
// again. The editor calls apply once, then unapply and reapply in turn as the user undoes and
// redoes. Commands are counted; the release that finds one reference deletes the command through
// its virtual destructor.
//
// Virtual operations, in table order: destructor, editingAction, isInsertTextCommand,
// isTypingCommand, preservesTypingStyle, doApply, doUnapply, doReapply.

#include "core/document/dom/Document.h"
#include "core/document/editing/VisibleSelection.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

// What a command does, as the editor names it in its undo menu; 0 when it names nothing.
using EditAction = int;
constexpr EditAction EditActionUnspecified = 0;

class CompositeEditCommand;

class EditCommand : public Zarn::RefCounted<EditCommand>, public Zarn::FastAllocBase {
public:
    virtual ~EditCommand();

    virtual EditAction editingAction() const;
    virtual bool isInsertTextCommand() const;
    virtual bool isTypingCommand() const;
    virtual bool preservesTypingStyle() const;

    void apply();
    void unapply();
    void reapply();

    // The document the command changes; null for a command made without a node.
    Document* document() const { return m_document.get(); }

    // The selection before the command and the one it leaves. Both start as the selection of the
    // document's frame; a command applied inside another starts from its parent's ending
    // selection and hands its own back. When a command without a parent is applied, undone or
    // redone, the frame's selection becomes its ending, starting or ending selection.
    const VisibleSelection& startingSelection() const { return m_startingSelection; }
    const VisibleSelection& endingSelection() const { return m_endingSelection; }
    void setStartingSelection(const VisibleSelection& selection) {
        m_startingSelection = selection;
    }
    void setEndingSelection(const VisibleSelection& selection) { m_endingSelection = selection; }

    CompositeEditCommand* parent() const { return m_parent; }
    void setParent(CompositeEditCommand* parent) { m_parent = parent; }

protected:
    explicit EditCommand(Document*);

    virtual void doApply() = 0;
    virtual void doUnapply() = 0;
    // Runs doApply again: a command that rebuilds its change from its arguments needs no more.
    virtual void doReapply();

private:
    void updateFrameSelection(const VisibleSelection&);

    RefPtr<Document> m_document;
    VisibleSelection m_startingSelection;
    VisibleSelection m_endingSelection;
    CompositeEditCommand* m_parent = nullptr;
};

// A step that changes the document itself instead of through other commands.
class SimpleEditCommand : public EditCommand {
protected:
    explicit SimpleEditCommand(Document* document) : EditCommand(document) {}
};

// The document of a command's first node, null without one.
inline Document* documentOf(const Node* node) {
    return node ? node->document() : nullptr;
}

} // namespace Tessaron
