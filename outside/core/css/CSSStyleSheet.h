#pragma once
// CSSStyleSheet (stand-in for the rest of the engine's): a style sheet as the list of its rules,
// with no parsing, loading or owner node.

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
