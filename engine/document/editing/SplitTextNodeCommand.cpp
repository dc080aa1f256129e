#include "document/editing/SplitTextNodeCommand.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/DocumentMarker.h"

#include <algorithm>

namespace Tessaron {

SplitTextNodeCommand::SplitTextNodeCommand(PassRefPtr<Text> text, int offset)
    : SimpleEditCommand(documentOf(text.get())), m_text2(text), m_offset(offset) {}

SplitTextNodeCommand::~SplitTextNodeCommand() = default;

void SplitTextNodeCommand::doApply() {
    // A negative offset splits nothing off; one past the end splits at the end.
    if (!m_text2 || m_offset <= 0)
        return;
    unsigned offset = std::min(static_cast<unsigned>(m_offset), m_text2->length());
    ExceptionCode ec = 0;
    String prefix = m_text2->substringData(0, offset, ec);
    if (prefix.isEmpty())
        return;
    // Redo takes the node of the first apply again, unless something else has since placed it or
    // changed its text.
    RefPtr<Text> prefixText = m_text1;
    if (!prefixText || prefixText->parentNode() || prefixText->data() != prefix) {
        prefixText = Text::create(document(), prefix);
        document()->copyMarkers(m_text2.get(), 0, offset, prefixText.get(), 0,
                                DocumentMarker::AllMarkers);
    }
    ContainerNode* parent = m_text2->parentNode();
    if (!parent)
        return;
    parent->insertBefore(prefixText, m_text2.get(), ec);
    if (ec)
        return;
    m_text2->deleteData(0, offset, ec);
    m_text1 = prefixText;
    m_applied = true;
}

void SplitTextNodeCommand::doUnapply() {
    if (!m_applied)
        return;
    m_applied = false;
    RefPtr<Text> prefixText = m_text1;
    ExceptionCode ec = 0;
    m_text2->insertData(0, prefixText->data(), ec);
    if (ec)
        return;
    document()->copyMarkers(prefixText.get(), 0, prefixText->length(), m_text2.get(), 0,
                            DocumentMarker::AllMarkers);
    prefixText->remove(ec);
}

} // namespace Tessaron
