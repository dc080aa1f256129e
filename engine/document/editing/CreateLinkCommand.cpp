#include "document/editing/CreateLinkCommand.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/document/html/HTMLAnchorElement.h"

namespace Tessaron {

namespace {

constexpr EditAction createLinkAction = 31;

} // namespace

CreateLinkCommand::CreateLinkCommand(Document* document, const String& url)
    : CompositeEditCommand(document), m_url(url) {}

CreateLinkCommand::~CreateLinkCommand() = default;

EditAction CreateLinkCommand::editingAction() const {
    return createLinkAction;
}

void CreateLinkCommand::doApply() {
    if (endingSelection().isNone())
        return;
    RefPtr<HTMLAnchorElement> anchor = HTMLAnchorElement::create(document());
    anchor->setHref(AtomicString(m_url));

    if (endingSelection().isRange()) {
        pushPartiallySelectedAnchorElementsDown();
        applyStyledElement(anchor);
        return;
    }
    insertNodeAt(anchor, endingSelection().start());
    appendNode(Text::create(document(), m_url), anchor);
    if (anchor->inDocument())
        setEndingSelection(VisibleSelection(positionBeforeNode(anchor.get()),
                                            positionAfterNode(anchor.get()), DOWNSTREAM));
}

} // namespace Tessaron
