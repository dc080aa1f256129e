#pragma once
// Stand-in: the attribute and the mapped attribute, whose style declaration is an empty marker.
// One attribute of an element: its qualified name, its value (an atom, null when the attribute
// has none) and the Attr node made for scripts, if any. Counted; the release that finds 1
// deletes it through the virtual destructor. A mapped attribute (kept by styled elements) may
// also carry a style declaration.

#include "core/platform/QualifiedName.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class Attr;
class Element;

// The style a mapped attribute stands for (only its presence matters to the maps).
class CSSMappedAttributeDeclaration : public RefCounted<CSSMappedAttributeDeclaration>,
                                      public Zarn::FastAllocBase {
public:
    static PassRefPtr<CSSMappedAttributeDeclaration> create() {
        return adoptRef(new CSSMappedAttributeDeclaration);
    }

private:
    CSSMappedAttributeDeclaration() = default;
};

class Attribute : public RefCounted<Attribute>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<Attribute> create(const QualifiedName& name, const AtomicString& value) {
        return adoptRef(new Attribute(name, value));
    }
    virtual ~Attribute();

    // A new counted copy with the same name and value and no Attr node.
    virtual PassRefPtr<Attribute> clone() const;
    virtual CSSMappedAttributeDeclaration* decl() const { return nullptr; }
    virtual bool isMappedAttribute() const { return false; }

    const QualifiedName& name() const { return m_name; }
    const AtomicString& value() const { return m_value; }
    void setValue(const AtomicString& value) { m_value = value; }
    bool isNull() const { return m_value.isNull(); }

    const AtomicString& prefix() const { return m_name.prefix(); }
    const AtomicString& localName() const { return m_name.localName(); }
    const AtomicString& namespaceURI() const { return m_name.namespaceURI(); }

    // The Attr node, not counted here: it holds this attribute, and clears the link when it
    // goes.
    Attr* attr() const { return m_attr; }
    // The Attr node, made for `element` the first time (null when there is neither).
    PassRefPtr<Attr> createAttrIfNeeded(Element*);

protected:
    Attribute(const QualifiedName& name, const AtomicString& value)
        : m_name(name), m_value(value) {}

private:
    friend class Attr;

    QualifiedName m_name;
    AtomicString m_value;
    Attr* m_attr = nullptr;
};

class MappedAttribute : public Attribute {
public:
    static PassRefPtr<MappedAttribute> create(const QualifiedName& name,
                                              const AtomicString& value) {
        return adoptRef(new MappedAttribute(name, value, nullptr));
    }
    ~MappedAttribute() override;

    PassRefPtr<Attribute> clone() const override;
    CSSMappedAttributeDeclaration* decl() const override { return m_decl.get(); }
    bool isMappedAttribute() const override { return true; }

    void setDecl(PassRefPtr<CSSMappedAttributeDeclaration> decl) { m_decl = decl; }

private:
    MappedAttribute(const QualifiedName& name, const AtomicString& value,
                    CSSMappedAttributeDeclaration* decl)
        : Attribute(name, value), m_decl(decl) {}

    RefPtr<CSSMappedAttributeDeclaration> m_decl;
};

} // namespace Tessaron
