#pragma once
// Stand-in: the img element without loading, attributes or layout.
// The img element shell: only the cached image a drag image can be made from.

#include "core/document/dom/Element.h"

namespace Tessaron {

class CachedImage;

class HTMLImageElement final : public HTMLElement {
public:
    static PassRefPtr<HTMLImageElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLImageElement(tagName, document));
    }

    // The image the element loaded; not held here, null until set.
    CachedImage* cachedImage() const { return m_cachedImage; }
    void setCachedImage(CachedImage* image) { m_cachedImage = image; }

private:
    HTMLImageElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}

    CachedImage* m_cachedImage = nullptr;
};

} // namespace Tessaron
