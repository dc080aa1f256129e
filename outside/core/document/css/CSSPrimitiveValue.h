#pragma once
// Stand-in: the plain kinds of primitive value and CSSImageValue; no counters, rects or colours.
// CSSPrimitiveValue: one number with its unit, a string, a URI, an attribute name or an
// identifier, each with its CSS text. CSSImageValue is the URI kind that images of styles hand
// out. They sit beside the system's own CSSValue.

#include "document/style/CSSValue.h"

namespace Tessaron {

class CSSPrimitiveValue : public CSSValue {
public:
    // The DOM Level 2 Style unit numbers.
    enum UnitTypes {
        CSS_UNKNOWN = 0,
        CSS_NUMBER = 1,
        CSS_PERCENTAGE = 2,
        CSS_EMS = 3,
        CSS_EXS = 4,
        CSS_PX = 5,
        CSS_CM = 6,
        CSS_MM = 7,
        CSS_IN = 8,
        CSS_PT = 9,
        CSS_PC = 10,
        CSS_DEG = 11,
        CSS_RAD = 12,
        CSS_GRAD = 13,
        CSS_MS = 14,
        CSS_S = 15,
        CSS_HZ = 16,
        CSS_KHZ = 17,
        CSS_DIMENSION = 18,
        CSS_STRING = 19,
        CSS_URI = 20,
        CSS_IDENT = 21,
        CSS_ATTR = 22,
        CSS_COUNTER = 23,
        CSS_RECT = 24,
        CSS_RGBCOLOR = 25,
    };

    // An identifier value of a CSSValueID (CSSValueKeywords.h).
    static PassRefPtr<CSSPrimitiveValue> createIdentifier(int ident) {
        return adoptRef(new CSSPrimitiveValue(ident));
    }
    // A number of units 1 to 18.
    static PassRefPtr<CSSPrimitiveValue> create(double number, UnitTypes unit) {
        return adoptRef(new CSSPrimitiveValue(number, unit));
    }
    // A text of unit 19 (string), 20 (URI) or 22 (attribute name).
    static PassRefPtr<CSSPrimitiveValue> create(const String& text, UnitTypes unit) {
        return adoptRef(new CSSPrimitiveValue(text, unit));
    }

    unsigned short primitiveType() const { return m_type; }
    int getIdent() const { return m_type == CSS_IDENT ? m_ident : 0; }
    double getDoubleValue() const { return m_number; }
    // The text of a string, URI or attribute value; null for other kinds.
    const String& getStringValue() const { return m_string; }

    unsigned short cssValueType() const override { return CSS_PRIMITIVE_VALUE; }
    bool isPrimitiveValue() const override { return true; }
    String cssText() const override;
    CSSParserValue parserValue() const override;
    // A URI value adds its text.
    void addSubresourceStyleURLs(SubresourceURLSet&, const CSSStyleSheet*) override;
    // Values are not changed from text here: always false.
    virtual bool parseString(const String&, bool);
    virtual bool isQuirkValue() const { return false; }

protected:
    CSSPrimitiveValue(const String& text, UnitTypes unit) : m_type(unit), m_string(text) {}

private:
    explicit CSSPrimitiveValue(int ident) : m_type(CSS_IDENT), m_ident(ident) {}
    CSSPrimitiveValue(double number, UnitTypes unit) : m_type(unit), m_number(number) {}

    unsigned short m_type;
    int m_ident = 0;
    double m_number = 0;
    String m_string;
};

class CSSImageValue final : public CSSPrimitiveValue {
public:
    static PassRefPtr<CSSImageValue> create(const String& url) {
        return adoptRef(new CSSImageValue(url));
    }

    bool isImageValue() const override { return true; }

private:
    explicit CSSImageValue(const String& url) : CSSPrimitiveValue(url, CSS_URI) {}
};

} // namespace Tessaron
