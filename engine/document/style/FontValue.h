#pragma once
// The parts of the font shorthand as the parser found them; any part may be missing.

#include "document/style/CSSValue.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class FontValue final : public CSSValue {
public:
    static PassRefPtr<FontValue> create() { return adoptRef(new FontValue); }

    // "style variant weight size/line-height family", each part only when present; a line
    // height without a size is written " /height" after the rest.
    String cssText() const override;
    bool isFontValue() const override { return true; }

    // Released in the reverse order: family first, style last.
    RefPtr<CSSValue> style;
    RefPtr<CSSValue> variant;
    RefPtr<CSSValue> weight;
    RefPtr<CSSValue> size;
    RefPtr<CSSValue> lineHeight;
    RefPtr<CSSValue> family;

private:
    FontValue() = default;
};

} // namespace Tessaron
