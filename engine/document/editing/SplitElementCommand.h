#pragma once
// Splits an element before one of its children: the children in front of it move into a new
// childless clone of the element, inserted just before the element. The clone made by the first
// apply is kept and put back by redo, so that the steps of later commands that moved or removed
// it find it again when the editor redoes them.

#include "core/document/editing/EditCommand.h"

namespace Tessaron {

class Element;

class SplitElementCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<SplitElementCommand> create(PassRefPtr<Element> element,
                                                  PassRefPtr<Node> atChild) {
        return adoptRef(new SplitElementCommand(element, atChild));
    }
    ~SplitElementCommand() override;

private:
    SplitElementCommand(PassRefPtr<Element>, PassRefPtr<Node> atChild);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Element> m_element1; // the clone, once an apply inserted it; kept for redo
    RefPtr<Element> m_element2;
    RefPtr<Node> m_atChild;
    bool m_applied = false; // the clone is in place, for undo to take out
};

} // namespace Tessaron
