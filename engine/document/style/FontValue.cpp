#include "document/style/FontValue.h"

#include "document/style/CSSValueText.h"

namespace Tessaron {

String FontValue::cssText() const {
    CSSTextBuffer text;
    if (style)
        appendText(text, style->cssText());
    for (const CSSValue* part : {variant.get(), weight.get(), size.get()}) {
        if (part)
            appendSeparated(text, part->cssText());
    }
    if (lineHeight) {
        // The space belongs to a lone line height: with a size, "12px/2" stays one word.
        if (!size)
            text.append(' ');
        text.append('/');
        appendText(text, lineHeight->cssText());
    }
    if (family)
        appendSeparated(text, family->cssText());
    return String::adopt(text);
}

} // namespace Tessaron
