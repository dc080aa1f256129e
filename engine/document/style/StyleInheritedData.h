#pragma once
// StyleInheritedData: the inherited values every element carries (text indent, line height,
// list image, cursors, font, colour, zoom, border spacing, widows, orphans, page-break-inside),
// shared by the styles that agree in all of them.

#include "core/document/style/CursorList.h"
#include "core/graphics/Color.h"
#include "core/graphics/Length.h"
#include "document/style/StyleImage.h"
#include "graphics/fonts/Font.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

#include <cstdint>

namespace Tessaron {

enum EPageBreak { PageBreakAuto = 0, PageBreakAlways = 1, PageBreakAvoid = 2 };

class StyleInheritedData : public RefCounted<StyleInheritedData>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<StyleInheritedData> create() { return adoptRef(new StyleInheritedData); }
    PassRefPtr<StyleInheritedData> copy() const { return adoptRef(new StyleInheritedData(*this)); }

    StyleInheritedData();
    // Count 1; the list image and the cursor list are shared, the font copied.
    StyleInheritedData(const StyleInheritedData&);
    StyleInheritedData& operator=(const StyleInheritedData&) = delete;
    ~StyleInheritedData();

    bool operator==(const StyleInheritedData&) const;
    bool operator!=(const StyleInheritedData& o) const { return !(*this == o); }

    Length indent = Length(0, Fixed);
    // -100 %: the line height follows the font.
    Length lineHeight = Length(-100 * Length::percentScale, Percent);
    RefPtr<StyleImage> listImage;
    RefPtr<CursorList> cursors;
    Font font;
    Color color = Color(Color::black);
    float effectiveZoom = 1.0f;
    short horizontalBorderSpacing = 0;
    short verticalBorderSpacing = 0;
    short widows = 2;
    short orphans = 2;
    uint8_t pageBreakInside : 2 = PageBreakAuto;
};

} // namespace Tessaron
