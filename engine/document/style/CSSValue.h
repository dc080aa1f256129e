#pragma once
// CSSValue: the base of parsed CSS property values. Values are shared by reference count and
// answer their kind through the virtual tests below instead of run-time type information;
// `cssText` writes a value back as CSS text for style declarations.

#include "core/document/css/CSSParserValues.h"
#include "core/platform/text/String.h"
#include "core/platform/text/StringHash.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashSet.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class CSSStyleSheet;

// The URLs a style sheet's values load, as absolute URL texts.
typedef Zarn::HashSet<String> SubresourceURLSet;

class CSSValue : public RefCounted<CSSValue>, public Zarn::FastAllocBase {
public:
    // The DOM Level 2 Style numbering of value types.
    enum Type { CSS_INHERIT = 0, CSS_PRIMITIVE_VALUE = 1, CSS_VALUE_LIST = 2, CSS_CUSTOM = 3 };

    virtual ~CSSValue() = default;

    virtual unsigned short cssValueType() const { return CSS_CUSTOM; }
    virtual String cssText() const = 0;

    virtual bool isFontValue() const { return false; }
    virtual bool isImageGeneratorValue() const { return false; }
    virtual bool isImageValue() const { return false; }
    virtual bool isImplicitInitialValue() const { return false; }
    virtual bool isPrimitiveValue() const { return false; }
    virtual bool isTimingFunctionValue() const { return false; }
    virtual bool isValueList() const { return false; }
    virtual bool isVelmoraCSSTransformValue() const { return false; }
    virtual bool isVariableDependentValue() const { return false; }

    virtual CSSParserValue parserValue() const { return CSSParserValue(); }
    virtual void addSubresourceStyleURLs(SubresourceURLSet&, const CSSStyleSheet*) {}

protected:
    CSSValue() = default;
};

} // namespace Tessaron
