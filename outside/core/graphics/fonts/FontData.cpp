// The FontData base: its one field belongs to the glyph page tree.

#include "core/graphics/fonts/FontData.h"

namespace Tessaron {

FontData::FontData() = default;

FontData::~FontData() = default;

} // namespace Tessaron
