#include "document/editing/CreateLinkCommand.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/editing/EditingHelpers.h"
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
    // No link goes where no editable root holds the selection's start (a start in an island of
    // the root still has one: the link goes beside the island).
    if (endingSelection().isNone() || !editableRootAround(endingSelection().start().node()))
        return;
    RefPtr<HTMLAnchorElement> anchor = HTMLAnchorElement::create(document());
    anchor->setHref(AtomicString(m_url));

    if (endingSelection().isRange()) {
        pushPartiallySelectedAnchorElementsDown();
        applyStyledElement(anchor);
        return;
    }
    // A link never goes inside another. An editable link that holds nothing is left for the
    // place before it; one that holds content is pushed down around the new link, as around a
    // selection: its content before and after the new link goes into copies of it.
    Position place = endingSelection().start();
    while (Element* link = enclosingAnchorElement(place)) {
        if (!isEditableLink(link) ||
            unitBetween(Position(link, 0),
                        Position(link, static_cast<int>(link->childNodeCount()))))
            break;
        place = positionBeforeNode(link);
    }
    insertNodeAt(anchor, place);
    appendNode(Text::create(document(), m_url), anchor);
    if (!anchor->inDocument())
        return;
    if (enclosingAnchorElement(positionBeforeNode(anchor.get()))) {
        setEndingSelection(VisibleSelection(positionBeforeNode(anchor.get()),
                                            positionAfterNode(anchor.get()), DOWNSTREAM));
        pushPartiallySelectedAnchorElementsDown();
    }
    if (anchor->inDocument())
        setEndingSelection(VisibleSelection(positionBeforeNode(anchor.get()),
                                            positionAfterNode(anchor.get()), DOWNSTREAM));
}

} // namespace Tessaron
