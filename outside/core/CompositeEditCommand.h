#pragma once
// A command made of other commands. Its building operations create a step, apply it and record
// it; undo walks the record backwards undoing each step, redo walks it forwards redoing each.
//
// Virtual operations continue the command table after doReapply with removeNode.

#include "core/EditCommand.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Element;
class Node;
class Text;

class CompositeEditCommand : public EditCommand {
public:
    ~CompositeEditCommand() override;

    // The steps applied so far, oldest first.
    const Zarn::Vector<RefPtr<EditCommand>>& commands() const { return m_commands; }

protected:
    explicit CompositeEditCommand(Document*);

    void doUnapply() override;
    void doReapply() override;

    virtual void removeNode(PassRefPtr<Node>);

    // Applies `command` and keeps it in the record.
    void applyCommandToComposite(PassRefPtr<EditCommand>);
    void insertNodeBefore(PassRefPtr<Node> insertChild, PassRefPtr<Node> refChild);
    void appendNode(PassRefPtr<Node>, PassRefPtr<Element> parent);
    void splitTextNode(PassRefPtr<Text>, int offset);
    void wrapContentsInDummySpan(PassRefPtr<Element>);
    void splitElement(PassRefPtr<Element>, PassRefPtr<Node> atChild);

private:
    Zarn::Vector<RefPtr<EditCommand>> m_commands;
};

// Inserts a parentless node before a child of some parent; undo takes it out again.
class InsertNodeBeforeCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<InsertNodeBeforeCommand> create(PassRefPtr<Node> insertChild,
                                                      PassRefPtr<Node> refChild) {
        return adoptRef(new InsertNodeBeforeCommand(insertChild, refChild));
    }
    ~InsertNodeBeforeCommand() override;

private:
    InsertNodeBeforeCommand(PassRefPtr<Node> insertChild, PassRefPtr<Node> refChild);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Node> m_insertChild;
    RefPtr<Node> m_refChild;
    bool m_applied = false;
};

// Appends a parentless node to an element; undo takes it out again.
class AppendNodeCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<AppendNodeCommand> create(PassRefPtr<Element> parent, PassRefPtr<Node> node) {
        return adoptRef(new AppendNodeCommand(parent, node));
    }
    ~AppendNodeCommand() override;

private:
    AppendNodeCommand(PassRefPtr<Element> parent, PassRefPtr<Node>);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Element> m_parent;
    RefPtr<Node> m_node;
    bool m_applied = false;
};

} // namespace Tessaron
