#pragma once
// StyleBase: the base of style sheets, rules and declarations, shared by reference count, with
// a link to the parent style object (not owned) and type tests in place of run-time type
// information.

#include "core/platform/text/String.h"
#include "document/style/CSSValue.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class StyleBase : public RefCounted<StyleBase>, public Zarn::FastAllocBase {
public:
    virtual ~StyleBase() = default;

    StyleBase* parent() const { return m_parent; }
    void setParent(StyleBase* parent) { m_parent = parent; }

    virtual bool isCSSStyleSheet() const { return false; }
    virtual bool isCharsetRule() const { return false; }
    virtual bool isFontFaceRule() const { return false; }
    virtual bool isImportRule() const { return false; }
    virtual bool isKeyframeRule() const { return false; }
    virtual bool isKeyframesRule() const { return false; }
    virtual bool isMediaRule() const { return false; }
    virtual bool isVariablesRule() const { return false; }
    virtual bool isRule() const { return false; }
    virtual bool isStyleRule() const { return false; }
    virtual bool isStyleSheet() const { return false; }
    virtual bool isXSLStyleSheet() const { return false; }
    virtual bool isMutableStyleDeclaration() const { return false; }

    // Empty for objects without a text of their own; rules write theirs.
    virtual String cssText() const { return ""; }
    // Loading ends with the parent's check: a style object's own loads belong to its subclass.
    virtual void checkLoaded();
    virtual void insertedIntoParent() {}
    // 0 for objects that are no rule.
    virtual unsigned short type() const { return 0; }
    virtual void addSubresourceStyleURLs(SubresourceURLSet&) {}

protected:
    explicit StyleBase(StyleBase* parent) : m_parent(parent) {}

private:
    StyleBase* m_parent;
};

} // namespace Tessaron
