#include "core/document/editing/ReplaceSelectionCommand.h"

#include "core/document/dom/DocumentFragment.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/platform/HTMLNames.h"

#include <algorithm>

namespace Tessaron {

namespace {

bool holdsBlock(const Node* node) {
    for (const Node* n = node; n; n = n->traverseNextNode(node)) {
        if (isBlockElement(n))
            return true;
    }
    return false;
}

} // namespace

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
    // Nothing goes where the user may not edit: the deletion takes nothing of a range that no
    // editable root holds, and leaves its caret at the range's start. After the deletion the
    // insertion is one place, so its own root is asked, not the root a range keeps to.
    if (!m_fragment || !m_fragment->firstChild() || !insertion.node() ||
        !insertion.node()->inDocument() || !editableRootAround(insertion.node()))
        return;
    // Inline content goes into a list's item, not straight in the list.
    if (!holdsBlock(m_fragment.get()))
        insertion = inlinePlaceInList(insertion);
    NodeSnapshot nodes;
    snapshotChildren(m_fragment.get(), nullptr, nodes);
    m_fragment->removeChildren();
    insertNodesAt(nodes, insertion, m_selectReplacement);
    if (m_preventNesting)
        splitAroundBlocks(nodes);
}

void ReplaceSelectionCommand::splitAroundBlocks(const NodeSnapshot& nodes) {
    size_t inserted = 0;
    while (inserted < nodes.size() && nodes[inserted]->parentNode())
        ++inserted;
    size_t firstBlock = inserted;
    size_t lastBlock = 0;
    for (size_t i = 0; i < inserted; ++i) {
        if (holdsBlock(nodes[i].get())) {
            firstBlock = std::min(firstBlock, i);
            lastBlock = i;
        }
    }
    if (firstBlock == inserted)
        return;
    // The blocks, with what lies between them, leave each element around them that may not
    // hold them, from the innermost out. The element keeps the children on one side of them
    // (those after them when there are children on both sides, those before going into a copy of
    // it in front), and goes when it held nothing else. So the inline content before the first
    // block ends the paragraph before them, and that after the last block starts the paragraph
    // after them.
    RefPtr<Node> first = nodes[firstBlock];
    RefPtr<Node> last = nodes[lastBlock];
    while (holdsOnlyInline(first->parentNode())) {
        RefPtr<Element> element = static_cast<Element*>(first->parentNode());
        bool after = !last->nextSibling() && first->previousSibling();
        if (!after && first->previousSibling()) {
            splitElement(element, first);
            if (first->previousSibling())
                break;
        }
        NodeSnapshot run;
        for (Node* node = first.get(); node; node = node->nextSibling()) {
            run.append(node);
            if (node == last)
                break;
        }
        RefPtr<Node> previous = element;
        for (const RefPtr<Node>& node : run) {
            removeNode(node);
            if (after)
                insertNodeAfter(node, previous);
            else
                insertNodeBefore(node, element);
            previous = node;
        }
        if (first->parentNode() == element)
            break;
        if (!element->firstChild())
            removeNode(element);
    }
    selectInsertedNodes(nodes[0].get(), nodes[inserted - 1].get(), m_selectReplacement);
}

} // namespace Tessaron
