#pragma once
// Stand-in: of the keyword table, the few keywords this system's values write back as text.
// CSS value identifiers and their texts. 0 is no identifier.

namespace Tessaron {

enum CSSValueID {
    CSSValueInvalid = 0,
    CSSValueInherit,
    CSSValueInitial,
    CSSValueNone,
    CSSValueAuto,
    CSSValueNormal,
    CSSValueItalic,
    CSSValueOblique,
    CSSValueSmallCaps,
    CSSValueBold,
    CSSValueSerif,
    CSSValueSansSerif,
    CSSValueMonospace,
    CSSValueStretch,
    CSSValueRepeat,
    CSSValueRound,
    numCSSValueKeywords
};

// The keyword's text ("small-caps"), or null for 0 and numbers past the table.
const char* getValueName(int id);

} // namespace Tessaron
