#include "core/document/dom/Attribute.h"

#include "core/document/dom/Attr.h"
#include "core/document/dom/Element.h"

namespace Tessaron {

Attribute::~Attribute() = default;

PassRefPtr<Attribute> Attribute::clone() const {
    return adoptRef(new Attribute(m_name, m_value));
}

PassRefPtr<Attr> Attribute::createAttrIfNeeded(Element* element) {
    if (m_attr)
        return m_attr;
    // A node needs a document; an attribute of no element has none to give.
    if (!element)
        return nullptr;
    return Attr::create(element, element->document(), this);
}

MappedAttribute::~MappedAttribute() = default;

PassRefPtr<Attribute> MappedAttribute::clone() const {
    return adoptRef(new MappedAttribute(name(), value(), m_decl.get()));
}

} // namespace Tessaron
