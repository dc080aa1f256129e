#pragma once
// The object element shell: only the flag that says whether the document's named items list
// it (set by the rest of the engine once the object's content is known).

#include "core/dom/Element.h"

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
