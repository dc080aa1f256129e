#pragma once
// Merges an element into its next sibling: its children move to the front of the sibling and the
// element leaves the tree.

#include "core/document/editing/EditCommand.h"

namespace Tessaron {

class Element;

class MergeIdenticalElementsCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<MergeIdenticalElementsCommand> create(PassRefPtr<Element> first,
                                                            PassRefPtr<Element> second) {
        return adoptRef(new MergeIdenticalElementsCommand(first, second));
    }
    ~MergeIdenticalElementsCommand() override;

private:
    MergeIdenticalElementsCommand(PassRefPtr<Element> first, PassRefPtr<Element> second);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Element> m_element1;
    RefPtr<Element> m_element2;
    RefPtr<Node> m_atChild; // the second element's first child before the merge
    // Undo takes back only a merge that happened; one that found the elements apart left
    // nothing to take back.
    bool m_applied = false;
};

} // namespace Tessaron
