/*
 * Turns a keyword number into its text by indexing a table that must stay in the order of the
 * enum; 0 and numbers outside the table give null.
 */
#include "core/document/css/CSSValueKeywords.h"

namespace Tessaron {

const char* getValueName(int id) {
    static const char* const names[numCSSValueKeywords] = {
        nullptr,     "inherit", "initial",    "none",  "auto",  "normal",
        "italic",    "oblique", "small-caps", "bold",  "serif", "sans-serif",
        "monospace", "stretch", "repeat",     "round",
    };
    if (id <= 0 || id >= numCSSValueKeywords)
        return nullptr;
    return names[id];
}

} // namespace Tessaron
