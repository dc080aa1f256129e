#pragma once
// One shadow of a shadow list: horizontal and vertical offset, blur, spread and colour, each a
// primitive value that may be missing.

#include "core/document/css/CSSPrimitiveValue.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class ShadowValue final : public CSSValue {
public:
    // Takes over the five references.
    static PassRefPtr<ShadowValue> create(PassRefPtr<CSSPrimitiveValue> x,
                                          PassRefPtr<CSSPrimitiveValue> y,
                                          PassRefPtr<CSSPrimitiveValue> blur,
                                          PassRefPtr<CSSPrimitiveValue> spread,
                                          PassRefPtr<CSSPrimitiveValue> color) {
        return adoptRef(new ShadowValue(x, y, blur, spread, color));
    }

    // The colour first, then the offsets, blur and spread; missing parts are left out.
    String cssText() const override;

    RefPtr<CSSPrimitiveValue> x;
    RefPtr<CSSPrimitiveValue> y;
    RefPtr<CSSPrimitiveValue> blur;
    RefPtr<CSSPrimitiveValue> spread;
    RefPtr<CSSPrimitiveValue> color;

private:
    ShadowValue(PassRefPtr<CSSPrimitiveValue> x, PassRefPtr<CSSPrimitiveValue> y,
                PassRefPtr<CSSPrimitiveValue> blur, PassRefPtr<CSSPrimitiveValue> spread,
                PassRefPtr<CSSPrimitiveValue> color);
};

} // namespace Tessaron
