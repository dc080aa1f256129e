/*
 * Maps the transform property's id to its name, other ids to null.
 */
#include "core/document/css/CSSPropertyNames.h"

namespace Tessaron {

const char* getPropertyName(int propertyID) {
    return propertyID == CSSPropertyTransform ? "-velmora-transform" : nullptr;
}

} // namespace Tessaron
