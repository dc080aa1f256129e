#pragma once
// Stand-in: a fragment's nodes in place of the selection; the style flags do nothing.
// A range is deleted first (joining the paragraphs it ran over); the fragment's children then go
// in, in order, at the caret (insertNodeAt), leaving the fragment empty. The ending selection is
// the inserted content when `selectReplacement` is set, else a caret after it. With
// `preventNesting`, a fragment that holds blocks splits the paragraph and the inline elements at
// the caret around its blocks: its inline content before the first block ends the paragraph
// before them, that after the last block starts the paragraph after them. A moved paragraph
// comes without it, as its content joins the paragraph it goes to, outside the inline elements
// that end at the caret. Nothing goes in where no editable root holds the caret. The
// smart-replace and match-style flags are kept for those who ask.

#include "core/document/editing/CompositeEditCommand.h"

namespace Tessaron {

class DocumentFragment;

class ReplaceSelectionCommand final : public CompositeEditCommand {
public:
    static PassRefPtr<ReplaceSelectionCommand>
    create(Document* document, PassRefPtr<DocumentFragment> fragment, bool selectReplacement = true,
           bool smartReplace = false, bool matchStyle = false, bool preventNesting = true,
           bool movingParagraph = false, EditAction action = EditActionUnspecified) {
        return adoptRef(new ReplaceSelectionCommand(document, fragment, selectReplacement,
                                                    smartReplace, matchStyle, preventNesting,
                                                    movingParagraph, action));
    }
    ~ReplaceSelectionCommand() override;

    EditAction editingAction() const override { return m_editAction; }

    bool selectReplacement() const { return m_selectReplacement; }
    bool smartReplace() const { return m_smartReplace; }
    bool matchStyle() const { return m_matchStyle; }
    bool preventNesting() const { return m_preventNesting; }
    bool movingParagraph() const { return m_movingParagraph; }

private:
    ReplaceSelectionCommand(Document*, PassRefPtr<DocumentFragment>, bool selectReplacement,
                            bool smartReplace, bool matchStyle, bool preventNesting,
                            bool movingParagraph, EditAction);
    void doApply() override;
    // Splits the paragraph and the inline elements around the inserted nodes so that the
    // blocks among them lie in no element that may hold only inline content.
    void splitAroundBlocks(const NodeSnapshot& inserted);

    RefPtr<DocumentFragment> m_fragment;
    bool m_selectReplacement;
    bool m_smartReplace;
    bool m_matchStyle;
    bool m_preventNesting;
    bool m_movingParagraph;
    EditAction m_editAction;
};

} // namespace Tessaron
