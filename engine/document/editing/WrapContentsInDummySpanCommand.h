#pragma once
// Moves every child of an element into a style span, appended to the element. The span made by
// the first apply is kept and used again by redo, so that later steps of a composite that split
// or fill that span find it again when the record is replayed.

#include "core/document/editing/EditCommand.h"

namespace Tessaron {

class Element;

class WrapContentsInDummySpanCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<WrapContentsInDummySpanCommand> create(PassRefPtr<Element> element) {
        return adoptRef(new WrapContentsInDummySpanCommand(element));
    }
    ~WrapContentsInDummySpanCommand() override;

private:
    explicit WrapContentsInDummySpanCommand(PassRefPtr<Element>);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Element> m_element;
    RefPtr<Element> m_dummySpan;
    bool m_applied = false;
};

} // namespace Tessaron
