#pragma once
// Stand-in: the marquee element, only its minimum step delay.
// The least number of milliseconds per step its marquee may take: the element's attributes would
// set it; here its owner (or a test) does.

#include "core/document/dom/Element.h"

namespace Tessaron {

class HTMLMarqueeElement final : public HTMLElement {
public:
    static PassRefPtr<HTMLMarqueeElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLMarqueeElement(tagName, document));
    }

    // 60 unless set: the floor of an element that does not ask for its speed to be taken as it
    // stands.
    int minimumDelay() const { return m_minimumDelay; }
    void setMinimumDelay(int delay) { m_minimumDelay = delay; }

private:
    HTMLMarqueeElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}

    int m_minimumDelay = 60;
};

} // namespace Tessaron
