#pragma once
// One font family name of a font-family list, a string value whose text form is the name as an
// identifier or, when it is none, quoted.

#include "core/document/css/CSSPrimitiveValue.h"

namespace Tessaron {

class FontFamilyValue final : public CSSPrimitiveValue {
public:
    // The name as written, less trailing bracketed words the platform adds to face names
    // ("Foo (Bar)", "Foo [x]"): each must follow a space and not start the name.
    static PassRefPtr<FontFamilyValue> create(const String& familyName) {
        return adoptRef(new FontFamilyValue(familyName));
    }

    const String& familyName() const { return m_familyName; }
    // Appends one space and then the units to the name (a name the parser reads word by word).
    void appendSpaceSeparated(const UChar* characters, unsigned length);

    // The name unchanged when it is an identifier, else between single quotes with backslashes
    // doubled and single quotes escaped.
    String cssText() const override;

private:
    explicit FontFamilyValue(const String& familyName);

    String m_familyName;
};

} // namespace Tessaron
