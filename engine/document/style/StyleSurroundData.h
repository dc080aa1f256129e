#pragma once
// StyleSurroundData: the box's offsets, margins, paddings and border, shared by the styles
// that agree in all of them and copied by a style before it changes one.

#include "core/document/style/BorderData.h"
#include "core/graphics/LengthBox.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class StyleSurroundData : public RefCounted<StyleSurroundData>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<StyleSurroundData> create() { return adoptRef(new StyleSurroundData); }
    PassRefPtr<StyleSurroundData> copy() const { return adoptRef(new StyleSurroundData(*this)); }

    StyleSurroundData();
    // Count 1; the border image is shared.
    StyleSurroundData(const StyleSurroundData&);
    StyleSurroundData& operator=(const StyleSurroundData&) = delete;

    // The twelve lengths, the border sides, the border image, the radii.
    bool operator==(const StyleSurroundData& o) const {
        return offset == o.offset && margin == o.margin && padding == o.padding &&
               border == o.border;
    }
    bool operator!=(const StyleSurroundData& o) const { return !(*this == o); }

    LengthBox offset;  // auto
    LengthBox margin;  // fixed 0
    LengthBox padding; // fixed 0
    BorderData border;
};

} // namespace Tessaron
