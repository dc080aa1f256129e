#pragma once
// CSSRule: the base of the rules of a style sheet. Its parent is the sheet or rule that holds it.

#include "document/style/StyleBase.h"

namespace Tessaron {

class CSSStyleSheet;

class CSSRule : public StyleBase {
public:
    // The DOM Level 2 Style rule type numbers, with the engine's own after them.
    enum Type {
        UNKNOWN_RULE = 0,
        STYLE_RULE = 1,
        CHARSET_RULE = 2,
        IMPORT_RULE = 3,
        MEDIA_RULE = 4,
        FONT_FACE_RULE = 5,
        PAGE_RULE = 6,
        VARIABLES_RULE = 7,
    };

    bool isRule() const override { return true; }
    String cssText() const override = 0;
    unsigned short type() const override = 0;

    // The parent when it is a style sheet.
    CSSStyleSheet* parentStyleSheet() const;

protected:
    explicit CSSRule(StyleBase* parent) : StyleBase(parent) {}
};

} // namespace Tessaron
