#pragma once
// Joins a text node into the next one: its text goes to the front of the next node and it
// leaves the tree.

#include "core/document/editing/EditCommand.h"

namespace Tessaron {

class Text;

class JoinTextNodesCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<JoinTextNodesCommand> create(PassRefPtr<Text> first,
                                                   PassRefPtr<Text> second) {
        return adoptRef(new JoinTextNodesCommand(first, second));
    }
    ~JoinTextNodesCommand() override;

private:
    JoinTextNodesCommand(PassRefPtr<Text> first, PassRefPtr<Text> second);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Text> m_text1;
    RefPtr<Text> m_text2;
    // Undo takes back only a join that happened: after one that did nothing, the first node's
    // length is no prefix of the second.
    bool m_applied = false;
};

} // namespace Tessaron
