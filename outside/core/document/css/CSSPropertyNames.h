#pragma once
// Stand-in: of the property table, only the transform property's id and name.
// CSS property identifiers and their texts.

namespace Tessaron {

enum CSSPropertyID {
    CSSPropertyInvalid = 0,
    CSSPropertyTransform = 1215,
};

// The property's name ("-velmora-transform"), or null for ids this table does not know.
const char* getPropertyName(int propertyID);

} // namespace Tessaron
