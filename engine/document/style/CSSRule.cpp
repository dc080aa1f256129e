/*
 * Looks for a rule's style sheet in its direct parent alone, without climbing further up.
 */
#include "document/style/CSSRule.h"

#include "core/document/css/CSSStyleSheet.h"

namespace Tessaron {

CSSStyleSheet* CSSRule::parentStyleSheet() const {
    StyleBase* sheet = parent();
    return sheet && sheet->isCSSStyleSheet() ? static_cast<CSSStyleSheet*>(sheet) : nullptr;
}

} // namespace Tessaron
