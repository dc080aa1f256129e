#pragma once
// Stand-in: the script element and interface, only its script text; it runs nothing.

#include "core/document/dom/Element.h"

namespace Tessaron {

class ScriptElement {
public:
    virtual ~ScriptElement() = default;
    // The text of the element's text children.
    virtual String scriptContent() const = 0;
};

class HTMLScriptElement final : public HTMLElement, public ScriptElement {
public:
    static PassRefPtr<HTMLScriptElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLScriptElement(tagName, document));
    }

    String scriptContent() const override { return textContent(); }

private:
    HTMLScriptElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}
};

// The script interface of an HTML script element, or null.
ScriptElement* toScriptElement(Element*);

} // namespace Tessaron
