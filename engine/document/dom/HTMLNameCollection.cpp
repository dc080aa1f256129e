/*
 * Finds the elements that answer to one name on the window or the document by walking the tree
 * below the base node and testing each element with isMember(). The collection type picks the
 * rule, and itemAfter() carries no state of its own: the previous element is its whole position.
 */
#include "document/dom/HTMLNameCollection.h"

#include "core/document/dom/Document.h"
#include "core/document/html/HTMLObjectElement.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

CollectionCache* nameInfo(Document* document, int type, const String& name) {
    return document->nameCollectionInfo(type, AtomicString(name));
}

} // namespace

HTMLNameCollection::HTMLNameCollection(PassRefPtr<Document> document, int type, const String& name)
    : HTMLCollection(document.get(), type, nameInfo(document.get(), type, name)), m_name(name) {}

HTMLNameCollection::~HTMLNameCollection() = default;

bool HTMLNameCollection::isMember(Element* element) const {
    bool nameMatches = attributeEquals(element, nameAttr, m_name);
    switch (type()) {
    // For the window, the name counts on five tags, while a matching id is enough on any element.
    case WindowNamedItems:
        if (nameMatches && (element->hasTagName(imgTag) || element->hasTagName(formTag) ||
                            element->hasTagName(appletTag) || element->hasTagName(embedTag) ||
                            element->hasTagName(objectTag)))
            return true;
        return attributeEquals(element, idAttr, m_name);
    case DocumentNamedItems:
        if (element->hasTagName(formTag) || element->hasTagName(embedTag) ||
            element->hasTagName(iframeTag))
            return nameMatches;
        if (element->hasTagName(appletTag))
            return nameMatches || attributeEquals(element, idAttr, m_name);
        if (element->hasTagName(objectTag))
            return (nameMatches || attributeEquals(element, idAttr, m_name)) &&
                   static_cast<HTMLObjectElement*>(element)->isDocNamedItem();
        // An image's id counts only if it has a name attribute too: with id "a" and name "b" it is
        // found under both, with id "a" alone under neither.
        if (element->hasTagName(imgTag))
            return nameMatches ||
                   (attributeEquals(element, idAttr, m_name) && element->hasAttribute(nameAttr));
        return false;
    default:
        return false;
    }
}

Element* HTMLNameCollection::itemAfter(Element* previous) const {
    Node* document = base();
    // A null previous starts at the first child, so the document node itself is not tested; an
    // empty document gives null.
    Node* node = previous ? previous->traverseNextNode(document) : document->firstChild();
    for (; node; node = node->traverseNextNode(document)) {
        if (node->isElementNode() && isMember(static_cast<Element*>(node)))
            return static_cast<Element*>(node);
    }
    return nullptr;
}

} // namespace Tessaron
