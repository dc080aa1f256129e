#pragma once
// StyleRareInheritedData: inherited values few elements set (text stroke and fill colours, text
// shadows, the highlight name, text-security, editing and wrapping modes), shared by the styles
// that agree in all of them.

#include "core/document/style/ShadowData.h"
#include "core/graphics/Color.h"
#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

#include <cstdint>

namespace Tessaron {

class StyleRareInheritedData : public RefCounted<StyleRareInheritedData>,
                               public Zarn::FastAllocBase {
public:
    static PassRefPtr<StyleRareInheritedData> create() {
        return adoptRef(new StyleRareInheritedData);
    }
    PassRefPtr<StyleRareInheritedData> copy() const {
        return adoptRef(new StyleRareInheritedData(*this));
    }

    StyleRareInheritedData();
    // Count 1; the text shadow chain is copied deeply, the highlight name shared.
    StyleRareInheritedData(const StyleRareInheritedData&);
    StyleRareInheritedData& operator=(const StyleRareInheritedData&) = delete;
    ~StyleRareInheritedData();

    bool operator==(const StyleRareInheritedData&) const;
    bool operator!=(const StyleRareInheritedData& o) const { return !(*this == o); }
    // Both absent, or both present and equal.
    bool shadowDataEquivalent(const StyleRareInheritedData&) const;

    Color textStrokeColor;
    float textStrokeWidth = 0;
    Color textFillColor;
    ShadowData* textShadow = nullptr; // owned
    AtomicString highlight;

    uint8_t textSecurity : 2 = 0;
    uint8_t userModify : 2 = 0;
    uint8_t wordBreak : 2 = 0;
    uint8_t wordWrap : 1 = 0;
    uint8_t nbspMode : 1 = 0;

    uint8_t lineBreakAfterWhiteSpace : 1 = 0;
    uint8_t textSizeAdjust : 1 = 1;
    uint8_t resize : 2 = 0;
    uint8_t userSelect : 1 = 1;
};

} // namespace Tessaron
