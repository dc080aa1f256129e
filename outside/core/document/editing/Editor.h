#pragma once
// Stand-in: the editor's four paragraph-level commands with undo and redo; no menus, no notices.
// Makes the editing commands of a frame over the frame's selection, applies them and keeps them
// for undo and redo, and answers whether editing may end when the focus leaves an editable
// region.

#include "core/document/dom/Range.h"
#include "core/document/editing/EditCommand.h"
#include "core/recorders/PageCallRecorder.h"
#include "zarn/FastMalloc.h"
#include "zarn/Vector.h"

namespace Tessaron {

class DocumentFragment;
class Frame;

class Editor : public Zarn::FastAllocBase {
public:
    explicit Editor(Frame* frame) : m_frame(frame) {}

    // Each makes its command for the frame's document and applies it; false when there is no
    // document, or (format block) when the tag is not one a block may be formatted as.
    bool formatBlock(const String& tagName);
    bool moveSelection(PassRefPtr<DocumentFragment>, const Position& destination,
                       bool smartMove = false);
    bool createLink(const String& url);
    bool removeFormat();

    // Applies a command made elsewhere and keeps it for undo.
    void applyCommand(PassRefPtr<EditCommand>);

    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }
    // Undo takes back the last applied (or redone) command; redo makes the last undone again.
    void undo();
    void redo();

    // Whether editing may end for the range as the focus leaves it: what a test set (yes by
    // default); asking is recorded.
    bool shouldEndEditing(Range* range) {
        pageCallRecorder().record("Editor::shouldEndEditing",
                                  range ? range->startPosition().node() : nullptr,
                                  m_shouldEndEditing);
        return m_shouldEndEditing;
    }
    void setShouldEndEditing(bool should) { m_shouldEndEditing = should; }

private:
    Frame* m_frame;
    bool m_shouldEndEditing = true;
    Zarn::Vector<RefPtr<EditCommand>> m_undoStack;
    Zarn::Vector<RefPtr<EditCommand>> m_redoStack;
};

} // namespace Tessaron
