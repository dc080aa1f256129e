#pragma once
// Stand-in: the element classes' attribute maps, ids, focus and mutation records; no layout.
// Elements: a tag and an attribute map (the system's NamedNodeMap, made on first use). Attribute
// changes go through the map, which tells the element (attributeChanged) and sends the mutation
// events; both reach the document's recorder. The element's own operations continue the node table
// (97 on), in the order declared.
//
// StyledElement keeps mapped attributes (NamedMappedAttrMap) and a class list; HTMLElement is a
// styled element in the XHTML namespace. Other namespaces get plain elements.

#include "core/document/dom/ContainerNode.h"
#include "core/platform/QualifiedName.h"

namespace Tessaron {

class Attribute;
class NamedNodeMap;
class NamedMappedAttrMap;

class Element : public ContainerNode {
public:
    static PassRefPtr<Element> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new Element(tagName, document));
    }
    ~Element() override;

    const QualifiedName& tagName() const { return m_tagName; }
    bool hasTagName(const QualifiedName& name) const { return m_tagName.matches(name); }
    bool hasLocalName(const AtomicString& name) const { return m_tagName.localName() == name; }

    // Node operations.
    // The qualified name; upper case for an HTML element of an HTML document.
    String nodeName() const override;
    NodeType nodeType() const override { return ELEMENT_NODE; }
    PassRefPtr<Node> cloneNode(bool deep) override;
    bool childTypeAllowed(NodeType) override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    const AtomicString& virtualPrefix() const override { return m_tagName.prefix(); }
    const AtomicString& virtualLocalName() const override { return m_tagName.localName(); }
    const AtomicString& virtualNamespaceURI() const override { return m_tagName.namespaceURI(); }

    // Element operations, in table order from 97.
    virtual bool isFormControlElement() const { return false; }
    virtual bool isEnabledFormControl() const { return true; }
    virtual bool isInputTypeHidden() const { return false; }
    virtual bool isPasswordField() const { return false; }
    virtual const AtomicString& formControlType() const;
    virtual bool isURLAttribute(Attribute*) const { return false; }
    // A new attribute of the kind this element keeps.
    virtual PassRefPtr<Attribute> createAttribute(const QualifiedName&, const AtomicString& value);
    // The attribute map, made on first use unless `readonly` (then null when there is none).
    virtual NamedNodeMap* attributes(bool readonly = false) const;
    // An attribute was added, changed or removed (then it is seen with a null value);
    // `preserveDecls` is set when a copy of attributes reports it.
    virtual void attributeChanged(Attribute*, bool preserveDecls = false);
    // Reflects a mapped attribute (class, style) into the element's state.
    virtual void parseMappedAttribute(Attribute*) {}
    virtual void recalcStyleIfNeededAfterAttributeChanged(Attribute*) {}
    virtual void updateAfterAttributeChanged(Attribute*) {}
    virtual void copyNonAttributeProperties(const Element* /*source*/) {}
    virtual const QualifiedName& imageSourceAttributeName() const;
    virtual String target() const { return String(); }
    // Recorded; the document takes the element as its focused node (no focus controller here).
    virtual void focus(bool restorePreviousSelection = true);
    virtual void blur();
    virtual String title() const;

    // Attributes by qualified name.
    const AtomicString& getAttribute(const QualifiedName&) const;
    bool hasAttribute(const QualifiedName&) const;
    // A null value removes the attribute; an existing one changes its value in place.
    void setAttribute(const QualifiedName&, const AtomicString& value, ExceptionCode&);
    void setAttribute(const QualifiedName& name, const AtomicString& value) {
        ExceptionCode ec = 0;
        setAttribute(name, value, ec);
    }
    void removeAttribute(const QualifiedName&, ExceptionCode&);

    // Attributes by name text: without regard to ASCII case for an HTML element of an HTML
    // document. A name that is not a valid attribute name fails with INVALID_CHARACTER_ERR.
    const AtomicString& getAttribute(const String& name) const;
    bool hasAttribute(const String& name) const;
    void setAttribute(const AtomicString& name, const AtomicString& value, ExceptionCode&);
    void removeAttribute(const String& name, ExceptionCode&);

    bool hasAttributes() const;
    const AtomicString& getIDAttribute() const;

    // Moves the element's entry in the document's id map from `oldId` to `newId` (when it is
    // in the document) and records the change.
    void updateId(const AtomicString& oldId, const AtomicString& newId);

    // Mutation events for attributes, recorded on the document.
    void dispatchAttrAdditionEvent(Attribute*);
    void dispatchAttrRemovalEvent(Attribute*);

    // A new element of the same kind and tag with copies of the attributes, no children.
    PassRefPtr<Element> cloneElementWithoutChildren();

    bool hasClass() const { return m_hasClass; }
    void setHasClass(bool hasClass) { m_hasClass = hasClass; }
    bool hasID() const { return m_hasId; }

    // The attribute map's element side.
    NamedNodeMap* attributeMap() const { return m_attributes.get(); }

protected:
    Element(const QualifiedName& tagName, Document*);

    // The map this kind of element keeps.
    virtual PassRefPtr<NamedNodeMap> createAttributeMap() const;

private:
    bool shouldIgnoreAttributeCase() const;

    QualifiedName m_tagName;
    mutable RefPtr<NamedNodeMap> m_attributes;
    // The id under which the document's map holds this element, so leaving the document
    // clears the right entry whatever happened to the attribute.
    AtomicString m_registeredId;
    bool m_hasId = false;
    bool m_hasClass = false;
};

class StyledElement : public Element {
public:
    ~StyledElement() override;

    bool isStyledElement() const override { return true; }
    PassRefPtr<Attribute> createAttribute(const QualifiedName&, const AtomicString& value) override;
    void attributeChanged(Attribute*, bool preserveDecls = false) override;
    void parseMappedAttribute(Attribute*) override;

    NamedMappedAttrMap* mappedAttributes() const;

protected:
    StyledElement(const QualifiedName& tagName, Document*);
    PassRefPtr<NamedNodeMap> createAttributeMap() const override;
};

class HTMLElement : public StyledElement {
public:
    // The class of the tag (through the factory), so a tag test is enough to know the class.
    static PassRefPtr<HTMLElement> create(const QualifiedName& tagName, Document*);

    bool isHTMLElement() const override { return true; }
    // The title attribute.
    String title() const override;

protected:
    HTMLElement(const QualifiedName& tagName, Document*);

private:
    friend class HTMLElementFactory;
};

} // namespace Tessaron
