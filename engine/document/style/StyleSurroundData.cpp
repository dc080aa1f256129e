/*
 * Gives fresh data fixed zero margins and paddings, and copies every field into an object counted
 * on its own.
 */
#include "document/style/StyleSurroundData.h"

namespace Tessaron {

StyleSurroundData::StyleSurroundData() : margin(Length(0, Fixed)), padding(Length(0, Fixed)) {}

StyleSurroundData::StyleSurroundData(const StyleSurroundData& o)
    : RefCounted<StyleSurroundData>(), Zarn::FastAllocBase(), offset(o.offset), margin(o.margin),
      padding(o.padding), border(o.border) {}

} // namespace Tessaron
