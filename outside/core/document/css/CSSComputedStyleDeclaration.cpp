/*
 * Builds a node's inherited style from style attributes alone. For each property in a fixed list,
 * the search climbs from the node through its parents and takes the first value found. Properties
 * declared nowhere on that path are left out of the result, so a null node gives an empty block.
 */
#include "core/document/css/CSSComputedStyleDeclaration.h"

#include "core/document/dom/Element.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

CSSComputedStyleDeclaration::CSSComputedStyleDeclaration(PassRefPtr<Node> node) : m_node(node) {}

CSSComputedStyleDeclaration::~CSSComputedStyleDeclaration() = default;

PassRefPtr<CSSComputedStyleDeclaration> CSSComputedStyleDeclaration::create(PassRefPtr<Node> node) {
    return adoptRef(new CSSComputedStyleDeclaration(node));
}

PassRefPtr<CSSMutableStyleDeclaration>
CSSComputedStyleDeclaration::copyInheritableProperties() const {
    static const char* const inheritable[] = {
        "color",        "direction",      "font-family",    "font-size",   "font-style",
        "font-variant", "font-weight",    "letter-spacing", "line-height", "text-align",
        "text-indent",  "text-transform", "visibility",     "white-space", "word-spacing",
    };
    HTMLNames::init();
    RefPtr<CSSMutableStyleDeclaration> result = CSSMutableStyleDeclaration::create();
    for (const char* name : inheritable) {
        // The node itself comes first, so its own declaration beats an ancestor's: with "color:
        // red" on the parent and "color: blue" on the node, blue is copied.
        for (Node* node = m_node.get(); node; node = node->parentNode()) {
            if (!node->isElementNode())
                continue;
            const AtomicString& style =
                static_cast<Element*>(node)->getAttribute(HTMLNames::styleAttr);
            if (style.isNull())
                continue;
            RefPtr<CSSMutableStyleDeclaration> declared = CSSMutableStyleDeclaration::create();
            declared->parseDeclaration(style.string());
            String value = declared->getPropertyValue(name);
            // Only a null value, meaning not declared, sends the search further up.
            if (!value.isNull()) {
                result->setProperty(name, value);
                // Leaves the climb for this property only; the next name starts again at the node.
                break;
            }
        }
    }
    return result.release();
}

} // namespace Tessaron
