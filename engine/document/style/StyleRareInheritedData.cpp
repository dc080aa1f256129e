/*
 * Copies, compares and destroys the record of rarely set inherited values. The shadow chain is
 * owned through a plain pointer, so all three operations handle it explicitly. A new field has to
 * be added to both the copy constructor and operator==.
 */
#include "document/style/StyleRareInheritedData.h"

namespace Tessaron {

StyleRareInheritedData::StyleRareInheritedData() = default;

// The shadow needs its own copy because each record deletes the one it holds; a null stays null.
StyleRareInheritedData::StyleRareInheritedData(const StyleRareInheritedData& o)
    : RefCounted<StyleRareInheritedData>(), Zarn::FastAllocBase(),
      textStrokeColor(o.textStrokeColor), textStrokeWidth(o.textStrokeWidth),
      textFillColor(o.textFillColor),
      textShadow(o.textShadow ? new ShadowData(*o.textShadow) : nullptr), highlight(o.highlight),
      textSecurity(o.textSecurity), userModify(o.userModify), wordBreak(o.wordBreak),
      wordWrap(o.wordWrap), nbspMode(o.nbspMode),
      lineBreakAfterWhiteSpace(o.lineBreakAfterWhiteSpace), textSizeAdjust(o.textSizeAdjust),
      resize(o.resize), userSelect(o.userSelect) {}

StyleRareInheritedData::~StyleRareInheritedData() {
    delete textShadow;
}

bool StyleRareInheritedData::shadowDataEquivalent(const StyleRareInheritedData& o) const {
    if (!textShadow || !o.textShadow)
        return !textShadow && !o.textShadow;
    return *textShadow == *o.textShadow;
}

bool StyleRareInheritedData::operator==(const StyleRareInheritedData& o) const {
    // Atomic strings with the same text share one impl, so comparing the pointers compares the
    // highlight names.
    return textStrokeColor == o.textStrokeColor && textStrokeWidth == o.textStrokeWidth &&
           textFillColor == o.textFillColor && shadowDataEquivalent(o) &&
           highlight.impl() == o.highlight.impl() && textSecurity == o.textSecurity &&
           userModify == o.userModify && wordBreak == o.wordBreak && wordWrap == o.wordWrap &&
           nbspMode == o.nbspMode && lineBreakAfterWhiteSpace == o.lineBreakAfterWhiteSpace &&
           textSizeAdjust == o.textSizeAdjust && resize == o.resize && userSelect == o.userSelect;
}

} // namespace Tessaron
