#include "core/document/editing/ReplaceSelectionCommand.h"

#include "core/document/dom/DocumentFragment.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/VisibleUnits.h"

namespace Tessaron {

ReplaceSelectionCommand::ReplaceSelectionCommand(Document* document,
                                                 PassRefPtr<DocumentFragment> fragment,
                                                 bool selectReplacement, bool smartReplace,
                                                 bool matchStyle, bool preventNesting,
                                                 bool movingParagraph, EditAction action)
    : CompositeEditCommand(document), m_fragment(fragment), m_selectReplacement(selectReplacement),
      m_smartReplace(smartReplace), m_matchStyle(matchStyle), m_preventNesting(preventNesting),
      m_movingParagraph(movingParagraph), m_editAction(action) {}

ReplaceSelectionCommand::~ReplaceSelectionCommand() = default;

void ReplaceSelectionCommand::doApply() {
    if (endingSelection().isNone())
        return;
    if (endingSelection().isRange())
        deleteSelection(false, true, true, false);
    Position insertion = endingSelection().start();
    // A moved paragraph brings its own inline style: it goes outside the inline elements that
    // end at the insertion point instead of taking theirs.
    if (m_movingParagraph)
        insertion = insertion.downstream();
    if (!m_fragment || !m_fragment->firstChild() || !insertion.node() ||
        !insertion.node()->inDocument())
        return;
    NodeSnapshot nodes;
    snapshotChildren(m_fragment.get(), nullptr, nodes);
    m_fragment->removeChildren();
    insertNodesAt(nodes, insertion, m_selectReplacement);
}

} // namespace Tessaron
