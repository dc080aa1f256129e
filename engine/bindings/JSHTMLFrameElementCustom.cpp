/*
 * Funnels the source setters of both frame wrappers through one check before the element sees the
 * new URL. Each setter unwraps its element and passes a Setter value to setFrameSource, which
 * converts the script value, asks allowSettingSource and then calls the matching element method. A
 * refusal just returns, so the element keeps its old source.
 */
#include "bindings/JSHTMLFrameElement.h"

#include "core/bindings/JSDOMBinding.h"
#include "core/document/dom/Document.h"
#include "core/document/html/HTMLFrameElementBase.h"
#include "core/platform/KURL.h"
#include "document/style/CSSHelper.h"

namespace Tessaron {

using namespace Qvl;

const ClassInfo JSHTMLFrameElement::s_info = {"HTMLFrameElement", &JSElement::s_info, nullptr};
const ClassInfo JSHTMLIFrameElement::s_info = {"HTMLIFrameElement", &JSElement::s_info, nullptr};

namespace {

// A javascript: URL runs in the frame's document, so only a caller that may reach that document
// may set one.
bool allowSettingSource(ExecState* exec, HTMLFrameElementBase* element, const String& url) {
    // The scheme is tested on the parsed form, while the element later receives the string as
    // script gave it. Other schemes pass without a look at the document inside.
    if (!protocolIsJavaScript(deprecatedParseURL(url)))
        return true;
    return checkNodeSecurity(exec, element->contentDocument());
}

enum class Setter { Src, Location };

void setFrameSource(ExecState* exec, HTMLFrameElementBase* element, JSValue value, Setter setter) {
    // Converted exactly once, because converting an object can run script: a second conversion
    // could yield a different string from the one that was checked.
    String url = valueToStringWithNullCheck(exec, value);
    if (!allowSettingSource(exec, element, url))
        return;
    if (setter == Setter::Src)
        element->setSrc(url);
    else
        element->setLocation(url);
}

} // namespace

JSHTMLFrameElement::JSHTMLFrameElement(PassRefPtr<Structure> structure,
                                       HTMLFrameElementBase* element)
    : JSElement(structure, element) {}

HTMLFrameElementBase* JSHTMLFrameElement::impl() const {
    // The cast is unchecked; it holds because the constructor accepts nothing but an
    // HTMLFrameElementBase.
    return static_cast<HTMLFrameElementBase*>(JSElement::impl());
}

void JSHTMLFrameElement::setSrc(ExecState* exec, JSValue value) {
    setFrameSource(exec, impl(), value, Setter::Src);
}

void JSHTMLFrameElement::setLocation(ExecState* exec, JSValue value) {
    setFrameSource(exec, impl(), value, Setter::Location);
}

JSHTMLIFrameElement::JSHTMLIFrameElement(PassRefPtr<Structure> structure,
                                         HTMLFrameElementBase* element)
    : JSElement(structure, element) {}

HTMLFrameElementBase* JSHTMLIFrameElement::impl() const {
    return static_cast<HTMLFrameElementBase*>(JSElement::impl());
}

void JSHTMLIFrameElement::setSrc(ExecState* exec, JSValue value) {
    setFrameSource(exec, impl(), value, Setter::Src);
}

} // namespace Tessaron
