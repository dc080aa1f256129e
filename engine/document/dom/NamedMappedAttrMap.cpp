/*
 * Adds a parsed class list and a count of mapped attributes to the plain attribute map, and
 * compares maps by the attributes that carry a style declaration.
 */
#include "document/dom/NamedMappedAttrMap.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"

namespace Tessaron {

NamedMappedAttrMap::~NamedMappedAttrMap() = default;

void NamedMappedAttrMap::clearAttributes() {
    m_classNames.clear();
    m_mappedAttributeCount = 0;
    NamedNodeMap::clearAttributes();
}

void NamedMappedAttrMap::setClass(const String& classText) {
    // The element's hasClass() must be up to date before this call, because a false answer drops
    // the list whatever the text holds.
    if (!element() || !element()->hasClass()) {
        m_classNames.clear();
        return;
    }
    m_classNames.set(new ClassNamesData(classText, element()->document()->inQuirksMode()));
}

int NamedMappedAttrMap::declCount() const {
    int count = 0;
    for (unsigned i = 0; i < length(); ++i) {
        Attribute* attribute = attributeItem(i);
        count += attribute->isMappedAttribute() && attribute->decl();
    }
    return count;
}

bool NamedMappedAttrMap::mapsEquivalent(const NamedMappedAttrMap* other) const {
    if (!other || declCount() != other->declCount())
        return false;
    for (unsigned i = 0; i < length(); ++i) {
        Attribute* attribute = attributeItem(i);
        // Attributes without a declaration are skipped, so two maps that differ in nothing else
        // are still equivalent.
        if (!attribute->isMappedAttribute() || !attribute->decl())
            continue;
        Attribute* otherAttribute = other->getAttributeItem(attribute->name());
        if (!otherAttribute || attribute->value() != otherAttribute->value())
            return false;
    }
    return true;
}

} // namespace Tessaron
