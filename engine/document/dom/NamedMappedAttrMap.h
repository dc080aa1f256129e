#pragma once
// The attribute map of styled elements: the plain map plus the count of mapped attributes and
// the element's class list.

#include "document/dom/ClassNamesData.h"
#include "document/dom/NamedNodeMap.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

class NamedMappedAttrMap final : public NamedNodeMap {
public:
    static PassRefPtr<NamedMappedAttrMap> create(Element* element = nullptr) {
        return adoptRef(new NamedMappedAttrMap(element));
    }
    ~NamedMappedAttrMap() override;

    bool isMappedAttributeMap() const override { return true; }
    // Also drops the class list and zeroes the mapped-attribute count.
    void clearAttributes() override;

    // A new class list for the text when the element has a class (folding case in quirks
    // mode); none otherwise.
    void setClass(const String& classText);
    ClassNamesData* classNames() const { return m_classNames.get(); }

    // Mapped attributes that carry a style declaration.
    int declCount() const;
    // Same decl count, and every such attribute matched with the same value in `other`.
    bool mapsEquivalent(const NamedMappedAttrMap* other) const;

    int mappedAttributeCount() const { return m_mappedAttributeCount; }
    void declAdded() { ++m_mappedAttributeCount; }
    void declRemoved() { --m_mappedAttributeCount; }

private:
    explicit NamedMappedAttrMap(Element* element) : NamedNodeMap(element) {}

    OwnPtr<ClassNamesData> m_classNames;
    int m_mappedAttributeCount = 0;
};

} // namespace Tessaron
