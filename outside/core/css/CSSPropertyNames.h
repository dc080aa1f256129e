#pragma once
// CSS property identifiers (stand-in for the rest of the engine's property table): the few this
// system names, and their texts.

namespace Tessaron {

enum CSSPropertyID {
    CSSPropertyInvalid = 0,
    CSSPropertyTransform = 1215,
};

// The property's name ("-velmora-transform"), or null for ids this table does not know.
const char* getPropertyName(int propertyID);

} // namespace Tessaron
