#pragma once
// Splits a text node at an offset and then the element holding it, so that the text after the
// offset starts a new element. An element that does not lay out inline gets its contents wrapped
// in a span first, and the span is split instead.

#include "core/document/editing/CompositeEditCommand.h"

namespace Tessaron {

class Text;

class SplitTextNodeContainingElementCommand final : public CompositeEditCommand {
public:
    static PassRefPtr<SplitTextNodeContainingElementCommand> create(PassRefPtr<Text> text,
                                                                    int offset) {
        return adoptRef(new SplitTextNodeContainingElementCommand(text, offset));
    }
    ~SplitTextNodeContainingElementCommand() override;

private:
    SplitTextNodeContainingElementCommand(PassRefPtr<Text>, int offset);
    void doApply() override;

    RefPtr<Text> m_text;
    int m_offset;
};

} // namespace Tessaron
