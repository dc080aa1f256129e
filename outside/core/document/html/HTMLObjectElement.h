#pragma once
// Stand-in: the object element, only its doc-named-item flag.
// Whether the document's named items list the element is set by the rest of the engine once the
// object's content is known.

#include "core/document/dom/Element.h"

namespace Tessaron {

class HTMLObjectElement final : public HTMLElement {
public:
    static PassRefPtr<HTMLObjectElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLObjectElement(tagName, document));
    }

    bool isDocNamedItem() const { return m_docNamedItem; }
    void setDocNamedItem(bool docNamedItem) { m_docNamedItem = docNamedItem; }

private:
    HTMLObjectElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}

    bool m_docNamedItem = false;
};

} // namespace Tessaron
