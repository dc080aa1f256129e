#pragma once
// Puts a span in the place of an element, with the element's attributes and children. The same
// span goes in and out on every apply, undo and redo.

#include "core/document/editing/CompositeEditCommand.h"

namespace Tessaron {

class Element;

class ReplaceNodeWithSpanCommand final : public CompositeEditCommand {
public:
    static PassRefPtr<ReplaceNodeWithSpanCommand> create(PassRefPtr<Element> element) {
        return adoptRef(new ReplaceNodeWithSpanCommand(element));
    }
    ~ReplaceNodeWithSpanCommand() override;

    // The span, once the first apply made it.
    Element* spanElement() const { return m_spanElement.get(); }

private:
    explicit ReplaceNodeWithSpanCommand(PassRefPtr<Element>);
    void doApply() override;
    void doUnapply() override;
    void doReapply() override;

    RefPtr<Element> m_elementToReplace;
    RefPtr<Element> m_spanElement;
};

} // namespace Tessaron
