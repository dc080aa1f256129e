#pragma once
// Stand-in: the multi-column record; kept whole.
// The multi-column values of a style: column width and count (each possibly automatic), the
// gap (possibly normal), the rule between columns and the break rules.

#include "core/document/style/BorderData.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

#include <cstdint>

namespace Tessaron {

class StyleMultiColData : public RefCounted<StyleMultiColData>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<StyleMultiColData> create() { return adoptRef(new StyleMultiColData); }
    PassRefPtr<StyleMultiColData> copy() const { return adoptRef(new StyleMultiColData(*this)); }

    bool operator==(const StyleMultiColData& o) const {
        return width == o.width && count == o.count && gap == o.gap && rule == o.rule &&
               autoWidth == o.autoWidth && autoCount == o.autoCount && normalGap == o.normalGap &&
               breakBefore == o.breakBefore && breakAfter == o.breakAfter &&
               breakInside == o.breakInside;
    }
    bool operator!=(const StyleMultiColData& o) const { return !(*this == o); }

    float width = 0;
    unsigned short count = 1;
    float gap = 0;
    BorderValue rule;
    uint8_t autoWidth : 1 = 1;
    uint8_t autoCount : 1 = 1;
    uint8_t normalGap : 1 = 1;
    uint8_t breakBefore : 2 = 0;
    uint8_t breakAfter : 2 = 0;
    uint8_t breakInside : 2 = 0;

private:
    StyleMultiColData() = default;
    StyleMultiColData(const StyleMultiColData& o)
        : RefCounted<StyleMultiColData>(), Zarn::FastAllocBase(), width(o.width), count(o.count),
          gap(o.gap), rule(o.rule), autoWidth(o.autoWidth), autoCount(o.autoCount),
          normalGap(o.normalGap), breakBefore(o.breakBefore), breakAfter(o.breakAfter),
          breakInside(o.breakInside) {}
};

} // namespace Tessaron
