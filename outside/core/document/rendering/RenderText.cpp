// Text renderers (stand-ins; see RenderText.h).
#include "core/document/rendering/RenderText.h"

#include "core/document/dom/Document.h"
#include "core/document/rendering/InlineBox.h"
#include "core/document/rendering/RenderArena.h"

namespace Tessaron {

// isText() reads a flag and is not virtual, so the flag has to be set here; container() depends on
// it.
RenderText::RenderText(Node* node, const String& text) : RenderObject(node), m_text(text) {
    setIsText(true);
}

void RenderText::addTextBox(InlineTextBox* box) {
    box->setPreviousTextBox(m_lastTextBox);
    box->setNextTextBox(nullptr);
    if (m_lastTextBox)
        m_lastTextBox->setNextTextBox(box);
    else
        m_firstTextBox = box;
    m_lastTextBox = box;
}

void RenderText::removeTextBox(InlineTextBox* box) {
    if (box == m_firstTextBox)
        m_firstTextBox = box->nextTextBox();
    if (box == m_lastTextBox)
        m_lastTextBox = box->prevTextBox();
    if (box->nextTextBox())
        box->nextTextBox()->setPreviousTextBox(box->prevTextBox());
    if (box->prevTextBox())
        box->prevTextBox()->setNextTextBox(box->nextTextBox());
    // Cleared last, since the steps above still read these links to join the neighbours. Removing
    // the only box leaves both ends null.
    box->setPreviousTextBox(nullptr);
    box->setNextTextBox(nullptr);
}

void RenderText::willBeDestroyed() {
    RenderArena* arena = renderArena();
    // Each pass takes the first box off the list, so m_firstTextBox moves on until it is null and
    // the loop ends.
    while (InlineTextBox* box = m_firstTextBox) {
        removeTextBox(box);
        box->remove();
        if (arena)
            box->destroy(arena);
    }
    RenderObject::willBeDestroyed();
}

RenderBR::RenderBR(Node* node) : RenderText(node, String("\n")) {}

// The document serves as the node, which makes the counter anonymous, so node() returns null.
RenderCounter::RenderCounter(Document* document, const AtomicString& identifier)
    : RenderText(document, String()), m_identifier(identifier) {}

} // namespace Tessaron
