#pragma once
// Stand-in: the document's face chooser, only the lookup the font cache calls.
// FontSelector: the document's chooser of faces for a family name (downloaded fonts and the
// like), shared by the fonts that use it. The font cache asks it for each family before its own
// table, and a selector that has nothing answers null.

#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class AtomicString;
class FontData;
class FontDescription;

class FontSelector : public Zarn::RefCounted<FontSelector>, public Zarn::FastAllocBase {
public:
    virtual ~FontSelector() = default;

    // The face this selector has for the family, or null to let the font cache decide.
    virtual const FontData* getFontData(const FontDescription&, const AtomicString& family) = 0;
};

} // namespace Tessaron
