#pragma once
// StyleRareNonInheritedData: values few elements set and children do not inherit (opacity,
// flexible box, marquee, columns, transform, generated content, counters, shadows, reflection,
// animations, transitions, masks, perspective), shared by the styles that agree in all of them.

#include "core/document/style/ContentData.h"
#include "core/document/style/CounterDirectives.h"
#include "core/document/style/DataRef.h"
#include "core/document/style/NinePieceImage.h"
#include "core/document/style/ShadowData.h"
#include "core/document/style/StyleFlexibleBoxData.h"
#include "core/document/style/StyleMarqueeData.h"
#include "core/document/style/StyleMultiColData.h"
#include "core/document/style/StyleReflection.h"
#include "core/graphics/Length.h"
#include "document/style/AnimationList.h"
#include "document/style/FillLayer.h"
#include "document/style/StyleTransformData.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

#include <cstdint>

namespace Tessaron {

class StyleRareNonInheritedData : public RefCounted<StyleRareNonInheritedData>,
                                  public Zarn::FastAllocBase {
public:
    static PassRefPtr<StyleRareNonInheritedData> create() {
        return adoptRef(new StyleRareNonInheritedData);
    }
    PassRefPtr<StyleRareNonInheritedData> copy() const {
        return adoptRef(new StyleRareNonInheritedData(*this));
    }

    // The four sub-records start null: the owning style sets them before the record is read.
    StyleRareNonInheritedData();
    // Count 1. Sub-records, the reflection and the mask box image are shared; shadows and mask
    // layers copied deeply; each animation list becomes a new list of the same descriptions.
    // Content and counter directives are not copied.
    StyleRareNonInheritedData(const StyleRareNonInheritedData&);
    StyleRareNonInheritedData& operator=(const StyleRareNonInheritedData&) = delete;
    ~StyleRareNonInheritedData();

    bool operator==(const StyleRareNonInheritedData&) const;
    bool operator!=(const StyleRareNonInheritedData& o) const { return !(*this == o); }

    bool contentDataEquivalent(const StyleRareNonInheritedData&) const;
    bool shadowDataEquivalent(const StyleRareNonInheritedData&) const;
    bool reflectionDataEquivalent(const StyleRareNonInheritedData&) const;
    bool animationDataEquivalent(const StyleRareNonInheritedData&) const;
    bool transitionDataEquivalent(const StyleRareNonInheritedData&) const;

    int lineClamp = -1;
    float opacity = 1.0f;

    DataRef<StyleFlexibleBoxData> flexibleBox;
    DataRef<StyleMarqueeData> marquee;
    DataRef<StyleMultiColData> multiCol;
    DataRef<StyleTransformData> transform;

    Zarn::OwnPtr<ContentData> content;
    Zarn::OwnPtr<CounterDirectiveMap> counterDirectives;

    uint8_t userDrag : 2 = 0;
    uint8_t textOverflow : 1 = 0;
    uint8_t marginTopCollapse : 2 = 0;
    uint8_t marginBottomCollapse : 2 = 0;
    uint8_t matchQuoteColor : 1 = 0;

    uint8_t appearance : 6 = 0;
    uint8_t borderFit : 1 = 0;

    Zarn::OwnPtr<ShadowData> boxShadow;
    RefPtr<StyleReflection> boxReflect;
    Zarn::OwnPtr<AnimationList> animations;
    Zarn::OwnPtr<AnimationList> transitions;
    FillLayer mask = FillLayer(MaskFillLayer);
    NinePieceImage maskBoxImage;

    int transformStyle3D = 0;
    int backfaceVisibility = 0;
    float perspective = 0;
    Length perspectiveOriginX = Length(50 * Length::percentScale, Percent);
    Length perspectiveOriginY = Length(50 * Length::percentScale, Percent);
};

} // namespace Tessaron
