/*
 * Answers indexed, sequential and named lookups by walking the nodes below the base in tree order,
 * with itemAfter as the step the others build on. Positions, length and name maps live in the
 * CollectionCache record, which the item, length and named lookups first check against the
 * document's tree version. namedItem starts a named walk and nextNamedItem carries it on, the two
 * sharing the record's namedCurrent and two flags.
 */
#include "core/document/html/HTMLCollection.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

// Ownership follows the argument, since m_info is set either way: a record passed in stays with
// its owner, one made here is deleted by the destructor.
HTMLCollection::HTMLCollection(PassRefPtr<Node> base, int type, CollectionCache* info)
    : m_base(base), m_type(type), m_info(info ? info : new CollectionCache), m_ownsInfo(!info) {}

HTMLCollection::~HTMLCollection() {
    if (m_ownsInfo)
        delete m_info;
}

void HTMLCollection::resetCollectionRecord(uint32_t version) const {
    ASSERT(m_info->version != version);
    m_info->reset();
    m_info->version = version;
}

bool HTMLCollection::attributeEquals(const Element* element, const QualifiedName& attributeName,
                                     const String& name) {
    const AtomicString& value = element->getAttribute(attributeName);
    return !value.isNull() && !name.isNull() && equal(value.impl(), name.impl());
}

Element* HTMLCollection::itemAfter(Element* previous) const {
    // Every element below the base.
    Node* node = previous ? previous->traverseNextNode(m_base.get()) : m_base->firstChild();
    for (; node; node = node->traverseNextNode(m_base.get())) {
        if (node->isElementNode())
            return static_cast<Element*>(node);
    }
    return nullptr;
}

Node* HTMLCollection::item(unsigned index) const {
    resetCollectionInfo();
    // The cached item lies inside the cached length.
    ASSERT(!m_info->current || !m_info->hasLength || m_info->position < m_info->length);
    if (m_info->current && m_info->position == index)
        return m_info->current;
    if (m_info->hasLength && index >= m_info->length)
        return nullptr;
    // The walk only goes forward. With position 5 cached, index 7 takes two steps on, while index
    // 3 starts over at the first member and takes three.
    if (!m_info->current || index < m_info->position) {
        m_info->current = itemAfter(nullptr);
        m_info->position = 0;
        if (!m_info->current)
            return nullptr;
    }
    Element* element = m_info->current;
    unsigned position = m_info->position;
    while (element && position < index) {
        element = itemAfter(element);
        ++position;
    }
    // An index past the end leaves before the record is updated, so current and position still
    // name a real member.
    if (!element)
        return nullptr;
    m_info->current = element;
    m_info->position = position;
    return element;
}

Node* HTMLCollection::nextItem() const {
    resetCollectionInfo();
    if (!m_info->current)
        return item(0);
    Element* next = itemAfter(m_info->current);
    // At the end the cursor stays on the last member, so further calls answer null again instead
    // of starting over.
    if (!next)
        return nullptr;
    m_info->current = next;
    ++m_info->position;
    return next;
}

unsigned HTMLCollection::calcLength() const {
    unsigned length = 0;
    for (Element* element = itemAfter(nullptr); element; element = itemAfter(element))
        ++length;
    return length;
}

unsigned HTMLCollection::length() const {
    resetCollectionInfo();
    // hasLength is separate from length so that a count of 0 is kept too and not walked for again.
    if (!m_info->hasLength) {
        m_info->length = calcLength();
        m_info->hasLength = true;
    }
    ASSERT(infoIsCurrent());
    return m_info->length;
}

bool HTMLCollection::checkForNameMatch(Element* element, bool checkName,
                                       const AtomicString& name) const {
    if (!checkName)
        return element->getIDAttribute() == name;
    return element->hasAttribute(nameAttr) && element->getAttribute(nameAttr) == name &&
           element->getIDAttribute() != name;
}

// The named walk keeps its own element in the record (namedCurrent): item's current and
// position stay as they were.
Node* HTMLCollection::namedItem(const AtomicString& name) const {
    resetCollectionInfo();
    m_idsDone = false;
    m_namedDone = false;
    m_info->namedCurrent = nullptr;
    if (name.isNull())
        return nullptr;
    return nextNamedItem(name);
}

Node* HTMLCollection::nextNamedItem(const AtomicString& name) const {
    resetCollectionInfo();
    if (name.isNull() || m_namedDone)
        return nullptr;
    Element* element = m_info->namedCurrent;
    while (true) {
        element = itemAfter(element);
        if (!element) {
            if (m_idsDone)
                break;
            // element is null here, so the next itemAfter starts again at the first member, now
            // matching names; reaching the end a second time leaves the loop.
            m_idsDone = true;
            continue;
        }
        if (checkForNameMatch(element, m_idsDone, name))
            break;
    }
    m_info->namedCurrent = element;
    // A null namedCurrent alone would send the next call back to the first member; the flag stops
    // that until namedItem clears it.
    m_namedDone = !element;
    return element;
}

void HTMLCollection::updateNameCache() const {
    if (m_info->hasNameCache)
        return;
    for (Element* element = itemAfter(nullptr); element; element = itemAfter(element)) {
        const AtomicString& id = element->getIDAttribute();
        if (!id.isEmpty())
            CollectionCache::append(m_info->idCache, id, element);
        const AtomicString& name = element->getAttribute(nameAttr);
        // An element with id "a" and name "b" goes into both maps, one with "a" for both only into
        // idCache, matching checkForNameMatch.
        if (!name.isEmpty() && name != id)
            CollectionCache::append(m_info->nameCache, name, element);
    }
    m_info->hasNameCache = true;
}

} // namespace Tessaron
