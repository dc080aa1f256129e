/*
 * Presents an attribute as a node: name, value and namespace parts are read through to the shared
 * Attribute. The constructor and destructor maintain the Attribute's link back to this node, by
 * which createAttrIfNeeded finds it again. Writes end in setValue, which changes the Attribute
 * first and then tells the owner element, if there is one.
 */
#include "core/document/dom/Attr.h"

#include "core/document/dom/Attribute.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"

namespace Tessaron {

PassRefPtr<Attr> Attr::create(Element* ownerElement, Document* document,
                              PassRefPtr<Attribute> attribute) {
    return adoptRef(new Attr(ownerElement, document, attribute));
}

Attr::Attr(Element* ownerElement, Document* document, PassRefPtr<Attribute> attribute)
    : ContainerNode(document), m_element(ownerElement), m_attribute(attribute) {
    m_attribute->m_attr = this;
}

Attr::~Attr() {
    // The attribute may outlive this node and must not hand out a deleted one.
    m_attribute->m_attr = nullptr;
}

String Attr::name() const {
    return m_attribute->name().toString();
}

const AtomicString& Attr::value() const {
    return m_attribute->value();
}

void Attr::setValue(const AtomicString& value, ExceptionCode& ec) {
    ec = 0;
    m_attribute->setValue(value);
    if (m_element) {
        // Keeps the element alive until attributeChanged returns.
        RefPtr<Element> element(m_element);
        element->attributeChanged(m_attribute.get());
    }
}

String Attr::nodeValue() const {
    return value().string();
}

void Attr::setNodeValue(const String& value, ExceptionCode& ec) {
    setValue(AtomicString(value), ec);
}

// The copy has its own Attribute and no owner, so later changes to either leave the other alone.
PassRefPtr<Node> Attr::cloneNode(bool) {
    return create(nullptr, document(), m_attribute->clone());
}

const AtomicString& Attr::virtualPrefix() const {
    return m_attribute->prefix();
}

const AtomicString& Attr::virtualLocalName() const {
    return m_attribute->localName();
}

const AtomicString& Attr::virtualNamespaceURI() const {
    return m_attribute->namespaceURI();
}

} // namespace Tessaron
