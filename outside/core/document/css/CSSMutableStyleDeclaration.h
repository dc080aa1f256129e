#pragma once
// Stand-in: of the declaration block, only texts; no parsed values, priorities or shorthands.
// CSSMutableStyleDeclaration: a declaration block as property names with value texts, written
// back as "name: value;" items joined by spaces.

#include "document/style/StyleBase.h"
#include "zarn/PassRefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class CSSMutableStyleDeclaration final : public StyleBase {
public:
    static PassRefPtr<CSSMutableStyleDeclaration> create(StyleBase* parent = nullptr) {
        return adoptRef(new CSSMutableStyleDeclaration(parent));
    }

    bool isMutableStyleDeclaration() const override { return true; }
    void setProperty(const String& name, const String& value);
    String cssText() const override;

    unsigned length() const { return m_properties.size(); }
    bool isEmpty() const { return m_properties.isEmpty(); }
    // The value text of a property, null when it is not set.
    String getPropertyValue(const String& name) const;
    // Reads "name: value" pairs separated by ";" (names lower-cased, both sides trimmed; pairs
    // without a name or a colon are skipped) and sets them in order, as a style attribute holds
    // them.
    void parseDeclaration(const String&);

private:
    explicit CSSMutableStyleDeclaration(StyleBase* parent) : StyleBase(parent) {}

    struct Property {
        String name;
        String value;
    };
    Zarn::Vector<Property> m_properties;
};

} // namespace Tessaron
