#include "document/editing/RemoveFormatCommand.h"

#include "core/cache/Frame.h"
#include "core/document/css/CSSComputedStyleDeclaration.h"
#include "core/document/dom/Range.h"
#include "core/document/editing/SelectionController.h"
#include "core/document/editing/VisibleUnits.h"
#include "zarn/Vector.h"

namespace Tessaron {

RemoveFormatCommand::RemoveFormatCommand(Document* document) : CompositeEditCommand(document) {}

RemoveFormatCommand::~RemoveFormatCommand() = default;

EditAction RemoveFormatCommand::editingAction() const {
    return EditActionUnspecified;
}

void RemoveFormatCommand::doApply() {
    Frame* frame = document() ? document()->frame() : nullptr;
    if (!frame)
        return;
    const VisibleSelection& selection = frame->selection()->selection();
    Element* root = selection.rootEditableElement();
    if (!root)
        return;
    // The text typed back is what the deletion removes: the deletion keeps to the root, so text
    // the range reaches beyond it stays where it is and must not come in a second time.
    String text;
    if (RefPtr<Range> range = selection.toNormalizedRange()) {
        if (!root->contains(range->endPosition().node()))
            range = Range::create(range->ownerDocument(), range->startPosition(),
                                  Position(root, static_cast<int>(root->childNodeCount())));
        text = plainText(range.get());
    }

    RefPtr<CSSMutableStyleDeclaration> defaultStyle =
        CSSComputedStyleDeclaration::create(root)->copyInheritableProperties();

    deleteSelection(false, true, false, true);

    // A deletion does not remove fully selected lists. Each list around the caret is left once
    // at most, so the loop ends even if leaving one kept reporting success.
    Zarn::Vector<RefPtr<Node>> listsLeft;
    while (Node* item = enclosingEmptyListItem(canonicalPosition(endingSelection().start()))) {
        RefPtr<Node> list = item->parentNode();
        for (const RefPtr<Node>& left : listsLeft) {
            if (left == list)
                list = nullptr;
        }
        if (!list)
            break;
        listsLeft.append(list);
        if (!breakOutOfEmptyListItem())
            break;
    }

    if (text.isEmpty())
        return;
    frame->setTypingStyle(defaultStyle.release());
    inputText(text, true);
}

} // namespace Tessaron
