#include "core/document/editing/EditingHelpers.h"

#include "core/document/html/HTMLElementFactory.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

void snapshotChildren(const Node* parent, const Node* stop, NodeSnapshot& out) {
    for (Node* child = parent->firstChild(); child && child != stop; child = child->nextSibling())
        out.append(child);
}

Element* editableRootAround(Node* node) {
    for (; node; node = node->parentNode()) {
        if (node->isContentEditable())
            return node->rootEditableElement();
    }
    return nullptr;
}

Node* enclosingIsland(Node* node) {
    Node* island = nullptr;
    for (; node && node->parentNode(); node = node->parentNode()) {
        if (!node->isContentEditable() && node->parentNode()->isContentEditable())
            island = node;
    }
    return island;
}

PassRefPtr<HTMLElement> createHTMLElement(Document* document, const QualifiedName& tagName) {
    return HTMLElementFactory::createHTMLElement(tagName, document);
}

PassRefPtr<HTMLElement> createStyleSpanElement(Document* document) {
    HTMLNames::init();
    return createHTMLElement(document, HTMLNames::spanTag);
}

} // namespace Tessaron
