#pragma once
// Splits a text node at an offset (UTF-16 units): the text in front moves into a new text node
// inserted just before it, with its markers. The new node made by the first apply is kept and
// put back by redo, with the markers it was given then, so that the steps of later commands find
// it again when the editor redoes them.

#include "core/document/editing/EditCommand.h"

namespace Tessaron {

class Text;

class SplitTextNodeCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<SplitTextNodeCommand> create(PassRefPtr<Text> text, int offset) {
        return adoptRef(new SplitTextNodeCommand(text, offset));
    }
    ~SplitTextNodeCommand() override;

private:
    SplitTextNodeCommand(PassRefPtr<Text>, int offset);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Text> m_text1; // the new node holding the prefix, once an apply inserted it; kept
    RefPtr<Text> m_text2;
    int m_offset;
    bool m_applied = false; // the new node is in place, for undo to take out
};

} // namespace Tessaron
