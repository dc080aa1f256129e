/*
 * Serves a form's controls by index and by name from the lists the form keeps, storing the
 * position reached in a record that hangs on the form. Indexed access resumes from the last item
 * found, so a forward loop does not start over for each item. A named walk starts with
 * namedItem(), which tries ids and then names, and goes on with nextNamedItem(); m_idsDone tells
 * which of the two passes is running, and namedPosition which match of that pass was asked for
 * last. updateNameCache() instead fills the id and name tables in a single pass and leaves the
 * walk alone.
 */
#include "document/dom/HTMLFormCollection.h"

#include "core/document/html/HTMLFormControlElement.h"
#include "core/document/html/HTMLFormElement.h"
#include "core/platform/HTMLNames.h"
#include "zarn/Assertions.h"
#include "zarn/HashSet.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

// The form's record, made on first use and kept by the form.
CollectionCache* formCollectionInfo(HTMLFormElement* form) {
    if (!form->collectionInfo())
        form->setCollectionInfo(new CollectionCache);
    return form->collectionInfo();
}

} // namespace

PassRefPtr<HTMLFormCollection> HTMLFormCollection::create(PassRefPtr<HTMLFormElement> form) {
    return adoptRef(new HTMLFormCollection(form));
}

// The pointer is read with get() and not released, so both base arguments see the form whichever
// is evaluated first.
HTMLFormCollection::HTMLFormCollection(PassRefPtr<HTMLFormElement> form)
    : HTMLCollection(form.get(), FormElements, formCollectionInfo(form.get())) {}

HTMLFormCollection::~HTMLFormCollection() = default;

HTMLFormElement* HTMLFormCollection::form() const {
    return static_cast<HTMLFormElement*>(base());
}

unsigned HTMLFormCollection::calcLength() const {
    return form()->length();
}

Node* HTMLFormCollection::item(unsigned index) const {
    resetCollectionInfo();
    CollectionCache* cache = info();
    // When both an item and the length are cached, the item must lie inside that length.
    ASSERT(!cache->current || !cache->hasLength || cache->position < cache->length);
    if (cache->current && cache->position == index)
        return cache->current;
    if (cache->hasLength && index >= cache->length)
        return nullptr;
    const Zarn::Vector<HTMLFormControlElement*>& controls = form()->formElements();
    size_t start = 0;
    unsigned count = 0;
    // Going backwards restarts from the first control, because the walk runs forwards only. The
    // array index is also checked against the current list, so that a resumed walk starts from a
    // slot that exists.
    if (!cache->current || index < cache->position || cache->elementsArrayPosition < 0 ||
        static_cast<size_t>(cache->elementsArrayPosition) >= controls.size()) {
        cache->current = nullptr;
        cache->position = 0;
        cache->elementsArrayPosition = 0;
    } else {
        // Resume after the cached control, which is item `position`.
        start = static_cast<size_t>(cache->elementsArrayPosition) + 1;
        // With item 2 cached at array index 4, the walk resumes at index 5 with count 3, so a
        // request for item 3 takes the next enumerable control from there.
        count = cache->position + 1;
    }
    for (size_t i = start; i < controls.size(); ++i) {
        Node::countTraversalStep();
        HTMLFormControlElement* control = controls[i];
        if (!control->isEnumeratable())
            continue;
        if (count == index) {
            // The two positions differ once a control has been skipped: position counts enumerable
            // controls, elementsArrayPosition counts all the slots of the list.
            cache->position = index;
            cache->current = control;
            cache->elementsArrayPosition = static_cast<int32_t>(i);
            return control;
        }
        ++count;
    }
    // A resumed walk that runs off the end leaves the cached item as it was, so a later request
    // can still resume from it.
    return nullptr;
}

Node* HTMLFormCollection::nextItem() const {
    return item(info()->position + 1);
}

Element* HTMLFormCollection::getNamedFormItem(const QualifiedName& attributeName,
                                              const String& name, int duplicateNumber) const {
    // Remembers that some control matched, even if too few did. With two matching controls and a
    // duplicateNumber of 2, the result is null and the images are not consulted.
    bool foundInputElements = false;
    for (HTMLFormControlElement* control : form()->formElements()) {
        Node::countTraversalStep();
        if (!control->isEnumeratable() || !attributeEquals(control, attributeName, name))
            continue;
        foundInputElements = true;
        if (!duplicateNumber)
            return control;
        --duplicateNumber;
    }
    if (foundInputElements)
        return nullptr;
    // No control matched, so duplicateNumber still has the caller's value and counts matching
    // images from the first.
    for (Element* image : form()->imageElements()) {
        Node::countTraversalStep();
        if (!attributeEquals(image, attributeName, name))
            continue;
        if (!duplicateNumber)
            return image;
        --duplicateNumber;
    }
    return nullptr;
}

Element* HTMLFormCollection::getNamedItem(const QualifiedName& attributeName,
                                          const AtomicString& name) const {
    // Match 0 is being returned here, so the next step of the walk, which increments first, asks
    // for match 1.
    info()->namedPosition = 0;
    return getNamedFormItem(attributeName, name.string(), 0);
}

Node* HTMLFormCollection::namedItem(const AtomicString& name) const {
    resetCollectionInfo();
    CollectionCache* cache = info();
    // The id pass comes first; the flag must be set before the lookup result is used, since
    // nextNamedItemInternal() picks its attribute by it.
    m_idsDone = false;
    cache->namedCurrent = getNamedItem(idAttr, name);
    if (cache->namedCurrent)
        return cache->namedCurrent;
    m_idsDone = true;
    cache->namedCurrent = getNamedItem(nameAttr, name);
    return cache->namedCurrent;
}

Element* HTMLFormCollection::nextNamedItemInternal(const String& name) const {
    CollectionCache* cache = info();
    ++cache->namedPosition;
    Element* element = getNamedFormItem(m_idsDone ? nameAttr : idAttr, name,
                                        static_cast<int>(cache->namedPosition));
    if (element)
        return element;
    if (m_idsDone)
        return nullptr;
    // The ids are used up. getNamedItem() sets namedPosition back to 0, so the name pass begins
    // with its own first match.
    m_idsDone = true;
    return getNamedItem(nameAttr, AtomicString(name));
}

Node* HTMLFormCollection::nextNamedItem(const AtomicString& name) const {
    resetCollectionInfo();
    Element* element = nextNamedItemInternal(name.string());
    // An element found by id is not returned again by its name.
    while (element && m_idsDone && element->getIDAttribute() == name)
        element = nextNamedItemInternal(name.string());
    info()->namedCurrent = element;
    return element;
}

void HTMLFormCollection::updateNameCache() const {
    CollectionCache* cache = info();
    if (cache->hasNameCache)
        return;
    // Holds the ids and names seen on controls. Keys are compared by pointer, which works because
    // equal atomic strings share one StringImpl.
    Zarn::HashSet<StringImpl*, Zarn::PtrHash<StringImpl*>> foundInputElements;
    for (HTMLFormControlElement* control : form()->formElements()) {
        if (!control->isEnumeratable())
            continue;
        const AtomicString& id = control->getIDAttribute();
        const AtomicString& name = control->getAttribute(nameAttr);
        if (!id.isEmpty()) {
            CollectionCache::append(cache->idCache, id, control);
            foundInputElements.add(id.impl());
        }
        // A control whose id and name are equal is listed under the id alone, so it does not turn
        // up twice for one key.
        if (!name.isEmpty() && id != name) {
            CollectionCache::append(cache->nameCache, name, control);
            foundInputElements.add(name.impl());
        }
    }
    for (Element* image : form()->imageElements()) {
        const AtomicString& id = image->getIDAttribute();
        const AtomicString& name = image->getAttribute(nameAttr);
        // An image gives way to any control that uses the same text, whether as its id or as its
        // name. This needs the set to be complete, hence controls are handled before images.
        if (!id.isEmpty() && !foundInputElements.contains(id.impl()))
            CollectionCache::append(cache->idCache, id, image);
        if (!name.isEmpty() && id != name && !foundInputElements.contains(name.impl()))
            CollectionCache::append(cache->nameCache, name, image);
    }
    // Set last; until the record is reset, later calls return at the top and append nothing twice.
    cache->hasNameCache = true;
}

} // namespace Tessaron
