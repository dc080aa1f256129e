#pragma once
// Splits an element before one of its children: the children in front of it move into a new
// childless clone of the element, inserted just before the element.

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

    RefPtr<Element> m_element1; // the clone, once an apply inserted it
    RefPtr<Element> m_element2;
    RefPtr<Node> m_atChild;
};

} // namespace Tessaron
