#pragma once
// The shorthand table: each CSS shorthand property with the ordered longhand properties it sets.
// Property identifiers are the engine's numbering.

namespace Tessaron {

class CSSPropertyLonghand {
public:
    CSSPropertyLonghand() = default;
    CSSPropertyLonghand(const int* properties, unsigned length)
        : m_properties(properties), m_length(length) {}

    // Null for a property that is no shorthand.
    const int* properties() const { return m_properties; }
    unsigned length() const { return m_length; }

private:
    const int* m_properties = nullptr;
    unsigned m_length = 0;
};

// The longhands of a shorthand, or {null, 0}.
CSSPropertyLonghand longhandForProperty(int propertyID);

// How many times the table was filled, for tests: once per process.
unsigned shorthandTableFillCount();

} // namespace Tessaron
