#pragma once
// Stand-in: the attribute node: its attribute and owner element; it takes no children.
// The node scripts see for an attribute. It holds its Attribute and knows the element that owns
// it (null once the attribute left that element). Its value is the attribute's.

#include "core/document/dom/ContainerNode.h"

namespace Tessaron {

class Attribute;

class Attr final : public ContainerNode {
public:
    static PassRefPtr<Attr> create(Element* ownerElement, Document*, PassRefPtr<Attribute>);
    ~Attr() override;

    Element* ownerElement() const { return m_element; }
    void setOwnerElement(Element* element) { m_element = element; }
    Attribute* attribute() const { return m_attribute.get(); }

    String name() const;
    const AtomicString& value() const;
    // Changes the attribute's value and tells the owner element.
    void setValue(const AtomicString&, ExceptionCode&);

    String nodeName() const override { return name(); }
    NodeType nodeType() const override { return ATTRIBUTE_NODE; }
    String nodeValue() const override;
    void setNodeValue(const String&, ExceptionCode&) override;
    PassRefPtr<Node> cloneNode(bool deep) override;
    bool isAttributeNode() const override { return true; }
    bool childTypeAllowed(NodeType) override { return false; }
    const AtomicString& virtualPrefix() const override;
    const AtomicString& virtualLocalName() const override;
    const AtomicString& virtualNamespaceURI() const override;

private:
    Attr(Element*, Document*, PassRefPtr<Attribute>);

    Element* m_element;
    RefPtr<Attribute> m_attribute;
};

} // namespace Tessaron
