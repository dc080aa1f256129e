/*
 * Keeps an element's attribute list and informs the element, and any Attr nodes, as it changes.
 * The script-facing calls look up an attribute, report error codes and update the element's id,
 * then hand over to addAttribute() and removeAttribute(), which change the list first and send
 * notifications and events afterwards. An Attr's owner is set when its attribute enters the map
 * and cleared when it leaves, and setNamedItem() relies on that to refuse an Attr in use. Code
 * that runs listeners takes references to the map and the element beforehand, since m_element is a
 * plain pointer.
 */
#include "document/dom/NamedNodeMap.h"

#include "core/document/dom/Attr.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/platform/HTMLNames.h"
#include "zarn/ASCIICType.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

// Whether `text` is `name` as "prefix:local" (or "local" without a prefix), built nowhere.
bool fullNameEquals(const QualifiedName& name, const String& text, bool ignoreCase) {
    const AtomicString& prefix = name.prefix();
    const AtomicString& local = name.localName();
    // Counts the colon as well: for "xlink:href" this is 6, and with the 4 units of the local name
    // the text must be 10 long.
    unsigned prefixLength = prefix.isEmpty() ? 0 : prefix.length() + 1;
    // Checked first, so that the comparisons below stay within the text.
    if (text.length() != prefixLength + local.length())
        return false;
    const UChar* units = text.characters();
    auto same = [ignoreCase](const UChar* a, const UChar* b, unsigned length) {
        return ignoreCase ? equalIgnoringASCIICase(a, b, length) : std::equal(a, a + length, b);
    };
    if (prefixLength &&
        (!same(units, prefix.characters(), prefixLength - 1) || units[prefixLength - 1] != ':'))
        return false;
    return same(units + prefixLength, local.characters(), local.length());
}

} // namespace

// An Attr node may outlive the map, so its owner is cleared before the list goes.
NamedNodeMap::~NamedNodeMap() {
    detachAttributesFromElement();
}

bool NamedNodeMap::shouldIgnoreAttributeCase() const {
    return m_element && m_element->document()->isHTMLDocument() && m_element->isHTMLElement();
}

Attribute* NamedNodeMap::getAttributeItem(const QualifiedName& name) const {
    for (const RefPtr<Attribute>& attribute : m_attributes) {
        if (attribute->name().matches(name))
            return attribute.get();
    }
    return nullptr;
}

Attribute* NamedNodeMap::getAttributeItem(const String& name, bool ignoreCase) const {
    // A name without a prefix is matched by its local name alone, which fullNameEquals covers
    // too: one comparison per attribute.
    for (const RefPtr<Attribute>& attribute : m_attributes) {
        if (fullNameEquals(attribute->name(), name, ignoreCase))
            return attribute.get();
    }
    return nullptr;
}

PassRefPtr<Attr> NamedNodeMap::getNamedItem(const QualifiedName& name) const {
    Attribute* attribute = getAttributeItem(name);
    return attribute ? attribute->createAttrIfNeeded(m_element) : nullptr;
}

PassRefPtr<Attr> NamedNodeMap::getNamedItem(const String& name) const {
    Attribute* attribute = getAttributeItem(name, shouldIgnoreAttributeCase());
    return attribute ? attribute->createAttrIfNeeded(m_element) : nullptr;
}

PassRefPtr<Attr> NamedNodeMap::getNamedItemNS(const String& namespaceURI,
                                              const String& localName) const {
    // The prefix is left null because matching goes by local name and namespace.
    return getNamedItem(
        QualifiedName(nullAtom, AtomicString(localName), AtomicString(namespaceURI)));
}

PassRefPtr<Attr> NamedNodeMap::removeNamedItem(const String& name, ExceptionCode& ec) {
    Attribute* attribute = getAttributeItem(name, shouldIgnoreAttributeCase());
    if (!attribute) {
        ec = NOT_FOUND_ERR;
        return nullptr;
    }
    // A copy: the attribute may go with the removal.
    QualifiedName attributeName = attribute->name();
    return removeNamedItem(attributeName, ec);
}

PassRefPtr<Attr> NamedNodeMap::removeNamedItemNS(const String& namespaceURI,
                                                 const String& localName, ExceptionCode& ec) {
    return removeNamedItem(
        QualifiedName(nullAtom, AtomicString(localName), AtomicString(namespaceURI)), ec);
}

PassRefPtr<Attr> NamedNodeMap::removeNamedItem(const QualifiedName& name, ExceptionCode& ec) {
    Attribute* attribute = getAttributeItem(name);
    if (!attribute) {
        ec = NOT_FOUND_ERR;
        return nullptr;
    }
    RefPtr<NamedNodeMap> protect(this);
    // The Attr is made while the attribute is still in the map and the element is known;
    // removeAttribute() then clears its owner, so the caller gets a detached node.
    RefPtr<Attr> removed = attribute->createAttrIfNeeded(m_element);
    // The id is updated before the removal, while the attribute still holds the old value; the
    // temporary reference keeps the element alive during the call.
    if (name == idAttr && m_element)
        RefPtr<Element>(m_element)->updateId(attribute->value(), nullAtom);
    removeAttribute(name);
    return removed.release();
}

PassRefPtr<Attr> NamedNodeMap::setNamedItem(Node* node, ExceptionCode& ec) {
    if (!m_element || !node) {
        ec = NOT_FOUND_ERR;
        return nullptr;
    }
    if (node->document() != m_element->document()) {
        ec = WRONG_DOCUMENT_ERR;
        return nullptr;
    }
    if (!node->isAttributeNode()) {
        ec = HIERARCHY_REQUEST_ERR;
        return nullptr;
    }
    RefPtr<Attr> attr = static_cast<Attr*>(node);
    RefPtr<Attribute> attribute = attr->attribute();
    RefPtr<Attribute> old = getAttributeItem(attribute->name());
    // Setting an Attr that is already in this map changes nothing and sends nothing. The test must
    // precede the owner check, which would otherwise report the Attr as in use.
    if (old == attribute)
        return attr.release();
    if (attr->ownerElement()) {
        ec = INUSE_ATTRIBUTE_ERR;
        return nullptr;
    }

    RefPtr<NamedNodeMap> protect(this);
    RefPtr<Element> element(m_element);
    // One call moves the element from the old id to the new one, with null standing for no earlier
    // id.
    if (attribute->name() == idAttr)
        element->updateId(old ? old->value() : nullAtom, attribute->value());
    RefPtr<Attr> replaced;
    // The old attribute goes through the full removal, with its events, before the new one is
    // added; the reference in old keeps its name valid throughout.
    if (old) {
        replaced = old->createAttrIfNeeded(m_element);
        removeAttribute(old->name());
    }
    addAttribute(attribute);
    return replaced.release();
}

PassRefPtr<Attr> NamedNodeMap::item(unsigned index) const {
    if (index >= length())
        return nullptr;
    return m_attributes[index]->createAttrIfNeeded(m_element);
}

void NamedNodeMap::detachAttributesFromElement() {
    for (const RefPtr<Attribute>& attribute : m_attributes) {
        if (Attr* attr = attribute->attr())
            attr->setOwnerElement(nullptr);
    }
}

void NamedNodeMap::detachFromElement() {
    // The element is forgotten first, and the attributes stay in the list, so lookups by name
    // still work on a detached map.
    m_element = nullptr;
    detachAttributesFromElement();
}

void NamedNodeMap::clearAttributes() {
    // Must come before the clear, since the Attr nodes are reached through the list.
    detachAttributesFromElement();
    m_attributes.clear();
}

void NamedNodeMap::setAttributes(const NamedNodeMap& other) {
    if (!m_element || &other == this)
        return;
    RefPtr<NamedNodeMap> protect(this);
    RefPtr<NamedNodeMap> protectOther(const_cast<NamedNodeMap*>(&other));
    RefPtr<Element> element(m_element);

    // These are plain pointers into the two maps, so the id update has to be done before
    // clearAttributes() drops this map's attributes.
    Attribute* oldId = getAttributeItem(idAttr);
    Attribute* newId = other.getAttributeItem(idAttr);
    if (newId)
        element->updateId(oldId ? oldId->value() : nullAtom, newId->value());
    else if (oldId)
        element->updateId(oldId->value(), nullAtom);

    clearAttributes();
    size_t newLength = other.m_attributes.size();
    // All the clones are in place before the first notification, so the element sees the complete
    // new set. The loop below ends early if a notification detaches the map.
    m_attributes.resize(newLength);
    for (size_t i = 0; i < newLength; ++i)
        m_attributes[i] = other.m_attributes[i]->clone();

    // Each notification may change the map: look again every time.
    for (size_t i = 0; i < m_attributes.size() && m_element == element; ++i) {
        RefPtr<Attribute> attribute = m_attributes[i];
        element->attributeChanged(attribute.get(), true);
    }
}

void NamedNodeMap::addAttribute(PassRefPtr<Attribute> prpAttribute) {
    RefPtr<Attribute> attribute = prpAttribute;
    // Appended without looking for an attribute of the same name; setNamedItem() removes the old
    // one before it calls this.
    m_attributes.append(attribute);
    if (Attr* attr = attribute->attr())
        attr->setOwnerElement(m_element);
    // With no element there is nobody to tell, and the attribute is simply stored.
    if (!m_element)
        return;

    RefPtr<NamedNodeMap> protect(this);
    RefPtr<Element> element(m_element);
    element->attributeChanged(attribute.get(), false);
    // Changes of the style attribute send no mutation events.
    if (attribute->name() != styleAttr) {
        element->dispatchAttrAdditionEvent(attribute.get());
        element->dispatchSubtreeModifiedEvent();
    }
}

void NamedNodeMap::removeAttribute(const QualifiedName& name) {
    size_t index = 0;
    while (index < m_attributes.size() && !m_attributes[index]->name().matches(name))
        ++index;
    if (index == m_attributes.size())
        return;

    // Holds the attribute past its removal from the list, as the notifications below still use it.
    RefPtr<Attribute> attribute = m_attributes[index];
    if (Attr* attr = attribute->attr())
        attr->setOwnerElement(nullptr);
    m_attributes.remove(index);
    if (!m_element)
        return;

    RefPtr<NamedNodeMap> protect(this);
    RefPtr<Element> element(m_element);
    // The element sees the attribute with no value.
    if (!attribute->isNull()) {
        // The value is put back after the notification, so the removal event and an Attr handed to
        // the caller still show the old one.
        AtomicString value = attribute->value();
        attribute->setValue(nullAtom);
        element->attributeChanged(attribute.get(), false);
        attribute->setValue(value);
    }
    element->dispatchAttrRemovalEvent(attribute.get());
    element->dispatchSubtreeModifiedEvent();
}

// Order does not matter, because attributes are matched by name: a="1" b="2" equals b="2" a="1". A
// null map is equivalent to none, not even an empty one.
bool NamedNodeMap::mapsEquivalent(const NamedNodeMap* other) const {
    if (!other || other->length() != length())
        return false;
    for (const RefPtr<Attribute>& attribute : m_attributes) {
        Attribute* otherAttribute = other->getAttributeItem(attribute->name());
        if (!otherAttribute || attribute->value() != otherAttribute->value())
            return false;
    }
    return true;
}

} // namespace Tessaron
