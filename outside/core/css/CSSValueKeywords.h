#pragma once
// CSS value identifiers (stand-in for the rest of the engine's keyword table): the few keywords
// that values of this system write back as text. 0 is no identifier.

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
