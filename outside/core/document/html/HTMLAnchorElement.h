#pragma once
// Stand-in: the a element's href, target and live-link test, no more.
// The a element: a link when it has an href attribute, live unless it is being edited; its
// target attribute names the frame it opens in.

#include "core/document/dom/Element.h"

namespace Tessaron {

class HTMLAnchorElement : public HTMLElement {
public:
    static PassRefPtr<HTMLAnchorElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLAnchorElement(tagName, document));
    }
    // An a element of the document.
    static PassRefPtr<HTMLAnchorElement> create(Document*);

    bool isLiveLink() const;
    String target() const override;

    const AtomicString& href() const;
    void setHref(const AtomicString&);

protected:
    HTMLAnchorElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}
};

} // namespace Tessaron
