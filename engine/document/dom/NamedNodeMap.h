#pragma once
// An element's attributes, in insertion order, and the collection scripts see for them. Adding
// and removing tell the element (its attribute-change notification) and send the attribute
// mutation events; the map, the element and the attribute are held across every one of them,
// since a listener may change the map or drop the element. Once detached from its element
// the map sends nothing and copies nothing.

#include "core/document/dom/Attribute.h"
#include "core/document/dom/ExceptionCode.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Attr;
class Element;
class Node;

class NamedNodeMap : public RefCounted<NamedNodeMap>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<NamedNodeMap> create(Element* element = nullptr) {
        return adoptRef(new NamedNodeMap(element));
    }
    virtual ~NamedNodeMap();

    virtual bool isMappedAttributeMap() const { return false; }
    // Detaches every Attr node and drops every attribute.
    virtual void clearAttributes();

    // The collection scripts see. Lookups that find nothing give null and no code; removals of
    // a missing attribute give NOT_FOUND_ERR. Name text is compared without regard to ASCII
    // case for an HTML element of an HTML document.
    PassRefPtr<Attr> getNamedItem(const QualifiedName&) const;
    PassRefPtr<Attr> getNamedItem(const String& name) const;
    PassRefPtr<Attr> getNamedItemNS(const String& namespaceURI, const String& localName) const;
    PassRefPtr<Attr> removeNamedItem(const QualifiedName&, ExceptionCode&);
    PassRefPtr<Attr> removeNamedItem(const String& name, ExceptionCode&);
    PassRefPtr<Attr> removeNamedItemNS(const String& namespaceURI, const String& localName,
                                       ExceptionCode&);
    // Puts an Attr node's attribute in the map; gives the Attr of the one it replaced. Codes,
    // tested in this order: NOT_FOUND_ERR (no element or no node), WRONG_DOCUMENT_ERR,
    // HIERARCHY_REQUEST_ERR (not an Attr), INUSE_ATTRIBUTE_ERR (the Attr has an owner).
    PassRefPtr<Attr> setNamedItem(Node*, ExceptionCode&);
    // The Attr of the attribute at `index`; null past the end (or with no element to own it).
    PassRefPtr<Attr> item(unsigned index) const;
    unsigned length() const { return static_cast<unsigned>(m_attributes.size()); }

    Attribute* attributeItem(unsigned index) const { return m_attributes[index].get(); }
    // The first attribute whose name matches (same record, or same local name and namespace).
    Attribute* getAttributeItem(const QualifiedName&) const;
    // The first attribute with no prefix and exactly this local name, or whose full name
    // ("prefix:local") equals the text, without regard to ASCII case when `ignoreCase`.
    Attribute* getAttributeItem(const String& name, bool ignoreCase) const;

    // The engine's own add and remove, with notifications and events.
    void addAttribute(PassRefPtr<Attribute>);
    void removeAttribute(const QualifiedName&);
    // Replaces every attribute by a clone of the other map's; reports each copy to the element
    // with the preserve flag, sends no mutation event. Copying a map into itself does nothing.
    void setAttributes(const NamedNodeMap&);

    Element* element() const { return m_element; }
    void detachFromElement();

    // Same length and, for every attribute, a matching one in the other with the same value.
    bool mapsEquivalent(const NamedNodeMap* other) const;

    // The id value, kept by the element.
    const AtomicString& id() const { return m_id; }
    void setID(const AtomicString& id) { m_id = id; }

protected:
    explicit NamedNodeMap(Element* element) : m_element(element) {}

    bool shouldIgnoreAttributeCase() const;

private:
    void detachAttributesFromElement();

    Element* m_element;
    Zarn::Vector<RefPtr<Attribute>> m_attributes;
    AtomicString m_id;
};

} // namespace Tessaron
