#pragma once
// Stand-in: only the sheet kind over its rule list; no parsing, loading or owner node.
// CSSStyleSheet: a style sheet as the list of its rules.

#include "document/style/StyleList.h"

namespace Tessaron {

class CSSStyleSheet final : public StyleList {
public:
    static PassRefPtr<CSSStyleSheet> create() { return adoptRef(new CSSStyleSheet); }

    bool isCSSStyleSheet() const override { return true; }
    bool isStyleSheet() const override { return true; }

private:
    CSSStyleSheet() : StyleList(nullptr) {}
};

} // namespace Tessaron
