/*
 * Gathers the form's controls and images in one walk over its subtree and keeps both lists until
 * the document's tree version changes. The lists hold raw pointers, so readers go through the
 * version check before using them.
 */
#include "core/document/html/HTMLFormElement.h"

#include "core/document/dom/Document.h"
#include "core/document/html/HTMLFormControlElement.h"
#include "core/platform/HTMLNames.h"
#include "document/dom/CollectionCache.h"
#include "document/dom/HTMLFormCollection.h"

namespace Tessaron {

using namespace HTMLNames;

HTMLFormElement::HTMLFormElement(const QualifiedName& tagName, Document* document)
    : HTMLElement(tagName, document) {}

HTMLFormElement::~HTMLFormElement() = default;

void HTMLFormElement::setCollectionInfo(CollectionCache* info) {
    m_collectionInfo.set(info);
}

void HTMLFormElement::updateLists() const {
    uint64_t version = document()->domTreeVersion();
    // The stamp starts at UINT64_MAX, so the first call builds the lists.
    if (m_listsVersion == version)
        return;
    m_listsVersion = version;
    m_formElements.shrink(0);
    m_imageElements.shrink(0);
    Node* node = firstChild();
    while (node) {
        if (!node->isElementNode()) {
            node = node->traverseNextNode(this);
            continue;
        }
        Element* element = static_cast<Element*>(node);
        // With the children input, form (holding a button) and img, the walk lists the input and
        // the img but not the button.
        if (element->hasTagName(formTag)) {
            // A nested form keeps what lies below it.
            node = node->traverseNextSibling(this);
            continue;
        }
        if (element->isFormControlElement())
            m_formElements.append(static_cast<HTMLFormControlElement*>(element));
        else if (element->hasTagName(imgTag))
            m_imageElements.append(element);
        node = node->traverseNextNode(this);
    }
}

const Zarn::Vector<Element*>& HTMLFormElement::imageElements() const {
    updateLists();
    return m_imageElements;
}

unsigned HTMLFormElement::length() const {
    unsigned count = 0;
    // The flag adds 1 or 0: three controls, one of them an image button, give 2, though
    // formElements() still holds all three.
    for (HTMLFormControlElement* control : formElements())
        count += control->isEnumeratable();
    return count;
}

PassRefPtr<HTMLCollection> HTMLFormElement::elements() {
    return HTMLFormCollection::create(this);
}

} // namespace Tessaron
