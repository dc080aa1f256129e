/*
 * Joins by copying the first node's text into the second and then detaching the first, which keeps
 * its own text. That kept text tells undo how much to cut from the second node again.
 */
#include "document/editing/JoinTextNodesCommand.h"

#include "core/document/dom/CharacterData.h"

namespace Tessaron {

JoinTextNodesCommand::JoinTextNodesCommand(PassRefPtr<Text> first, PassRefPtr<Text> second)
    : SimpleEditCommand(documentOf(first.get())), m_text1(first), m_text2(second) {}

JoinTextNodesCommand::~JoinTextNodesCommand() = default;

void JoinTextNodesCommand::doApply() {
    if (!m_text1 || !m_text2 || m_text1->nextSibling() != m_text2)
        return;
    ExceptionCode ec = 0;
    // Copying comes before removal, so a refused insertion leaves both nodes as they were.
    m_text2->insertData(0, m_text1->data(), ec);
    if (ec)
        return;
    m_text1->remove(ec);
    m_applied = true;
}

void JoinTextNodesCommand::doUnapply() {
    if (!m_applied)
        return;
    m_applied = false;
    if (m_text1->parentNode())
        return;
    ContainerNode* parent = m_text2->parentNode();
    if (!parent)
        return;
    ExceptionCode ec = 0;
    parent->insertBefore(m_text1, m_text2.get(), ec);
    if (ec)
        return;
    // After "ab" joined "cd", this cuts two units from "abcd".
    m_text2->deleteData(0, m_text1->length(), ec);
}

} // namespace Tessaron
