#include "core/document/editing/EditingHelpers.h"

#include "core/document/editing/VisibleUnits.h"
#include "core/document/html/HTMLElementFactory.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

bool isLinkElement(const Node* node) {
    return isXHTMLTag(node, aTag) && static_cast<const Element*>(node)->hasAttribute(hrefAttr);
}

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

bool isIsland(const Node* node) {
    return !node->isContentEditable() && node->parentNode() &&
           node->parentNode()->isContentEditable();
}

Node* enclosingIsland(Node* node) {
    Node* island = nullptr;
    for (; node && node->parentNode(); node = node->parentNode()) {
        if (isIsland(node))
            island = node;
    }
    return island;
}

// The root around the start wins: the deletion of a range keeps to it.
Element* editableRootOfRange(const Position& start, const Position& end) {
    Element* root = editableRootAround(start.node());
    if (!root)
        root = editableRootAround(end.node());
    return root;
}

PassRefPtr<HTMLElement> createHTMLElement(Document* document, const QualifiedName& tagName) {
    return HTMLElementFactory::createHTMLElement(tagName, document);
}

PassRefPtr<HTMLElement> createStyleSpanElement(Document* document) {
    HTMLNames::init();
    return createHTMLElement(document, HTMLNames::spanTag);
}

bool isXHTMLTag(const Node* node, const QualifiedName& tag) {
    return node && node->isElementNode() && static_cast<const Element*>(node)->hasTagName(tag);
}

// Text with characters, a br or another element editing does not enter, anywhere below.
bool holdsContent(const Node* node) {
    for (const Node* n = node->firstChild(); n; n = n->traverseNextNode(node)) {
        if (n->isTextNode() ? n->maxCharacterOffset() > 0
                            : n->isElementNode() && !canHaveChildrenForEditing(n))
            return true;
    }
    return false;
}

// The first node a walk over [start, end] meets.
Node* firstNodeAt(const Position& start) {
    Node* node = start.node();
    if (node->isCharacterDataNode() || !node->isContainerNode())
        return node;
    if (Node* child = node->childNode(static_cast<unsigned>(start.offset())))
        return child;
    return node->traverseNextSibling();
}

// The part [from, to) of a character-data node inside [start, end].
void selectedPart(const Node* node, const Position& start, const Position& end, unsigned& from,
                  unsigned& to) {
    from = node == start.node() ? static_cast<unsigned>(start.offset()) : 0;
    to = node == end.node() ? static_cast<unsigned>(end.offset())
                            : static_cast<unsigned>(node->maxCharacterOffset());
}

bool fullyInside(Node* node, const Position& start, const Position& end) {
    if (node->isCharacterDataNode()) {
        unsigned from, to;
        selectedPart(node, start, end, from, to);
        return !from && to >= static_cast<unsigned>(node->maxCharacterOffset());
    }
    return comparePositions(start, positionBeforeNode(node)) <= 0 &&
           comparePositions(positionAfterNode(node), end) <= 0;
}

bool isEditableChild(const Node* node) {
    return node->parentNode() && node->parentNode()->isContentEditable();
}

bool isEditableLink(const Element* anchor) {
    return anchor->isContentEditable() && isEditableChild(anchor);
}

// The place just outside the island that holds `position`: after it when the position is at
// the island's end, before it otherwise; the position itself when it lies in no island.
Position outsideIsland(const Position& position) {
    Node* island = enclosingIsland(position.node());
    if (!island)
        return position;
    Position end = position.downstream();
    bool atEnd = end.node() == island && end.offset() >= static_cast<int>(island->childNodeCount());
    return atEnd ? positionAfterNode(island) : positionBeforeNode(island);
}

// Elements that only say how their text looks: the presentational tags, and any other inline
// element but a link that carries a style attribute.
bool isFormattingElement(const Node* node) {
    static const QualifiedName* const tags[] = {
        &bTag,    &iTag,   &uTag,     &sTag,   &strikeTag, &emTag, &strongTag,
        &fontTag, &bigTag, &smallTag, &subTag, &supTag,    &ttTag,
    };
    if (!node->isElementNode())
        return false;
    for (const QualifiedName* tag : tags) {
        if (isXHTMLTag(node, *tag))
            return true;
    }
    return !isXHTMLTag(node, aTag) &&
           !static_cast<const Element*>(node)->getAttribute(styleAttr).isEmpty();
}

// Inline elements that give the content inside them its look, formatting or a link, and that
// editing may copy or split.
bool givesLook(const Node* node) {
    return (isFormattingElement(node) || isLinkElement(node)) && !isBlockElement(node) &&
           canHaveChildrenForEditing(node) && node->isContentEditable() && isEditableChild(node);
}

bool isParagraphElement(const Node* node) {
    HTMLNames::init();
    static const QualifiedName* const tags[] = {&pTag,  &h1Tag, &h2Tag, &h3Tag,
                                                &h4Tag, &h5Tag, &h6Tag, &preTag};
    for (const QualifiedName* tag : tags) {
        if (isXHTMLTag(node, *tag))
            return true;
    }
    return false;
}

bool holdsOnlyInline(const Node* node) {
    return node && node->isElementNode() && node->isHTMLElement() && node->isContentEditable() &&
           isEditableChild(node) && (!isBlockElement(node) || isParagraphElement(node));
}

} // namespace Tessaron
