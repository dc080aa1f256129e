/*
 * Stores the five optional parts of a shadow and joins those present into its text.
 */
#include "document/style/ShadowValue.h"

#include "document/style/CSSValueText.h"

namespace Tessaron {

ShadowValue::ShadowValue(PassRefPtr<CSSPrimitiveValue> xValue, PassRefPtr<CSSPrimitiveValue> yValue,
                         PassRefPtr<CSSPrimitiveValue> blurValue,
                         PassRefPtr<CSSPrimitiveValue> spreadValue,
                         PassRefPtr<CSSPrimitiveValue> colorValue)
    : x(xValue), y(yValue), blur(blurValue), spread(spreadValue), color(colorValue) {}

String ShadowValue::cssText() const {
    CSSTextBuffer text;
    // The raw pointers are only borrowed for the loop while the members keep the references; a
    // missing part adds neither text nor separator.
    for (const CSSPrimitiveValue* part :
         {color.get(), x.get(), y.get(), blur.get(), spread.get()}) {
        if (part)
            appendSeparated(text, part->cssText());
    }
    return String::adopt(text);
}

} // namespace Tessaron
