/*
 * Collects matches in one of two ways and hands them over as a static list. A lone id selector may
 * take its element from the document's id map; otherwise the tree below the root is walked and
 * each element is tested against the selectors in turn. The same checker, strict outside quirks
 * mode, decides on both paths.
 */
#include "document/dom/SelectorNodeList.h"

#include "core/document/css/CSSStyleSelector.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/dom/StaticNodeList.h"

namespace Tessaron {

PassRefPtr<NodeList> createSelectorNodeList(Node* rootNode, const CSSSelectorList& selectorList) {
    Zarn::Vector<RefPtr<Node>> nodes;
    Document* document = rootNode->document();
    bool strictParsing = !document->inQuirksMode();
    CSSStyleSelector::SelectorChecker checker(document, strictParsing);

    // An empty list matches nothing.
    const CSSSelector* first = selectorList.first();
    const CSSSelector* onlySelector = first && first->isLastInSelectorList() ? first : nullptr;

    if (strictParsing && rootNode->inDocument() && onlySelector &&
        onlySelector->match() == CSSSelector::Id &&
        !document->containsMultipleElementsWithId(onlySelector->value())) {
        Element* element = document->getElementById(onlySelector->value());
        // The map covers the whole document, so the element must also lie below the root. If a
        // test fails here the list stays empty, with no walk afterwards.
        if (element && (rootNode->isDocumentNode() || element->isDescendantOf(rootNode)) &&
            checker.checkSelector(onlySelector, element))
            nodes.append(element);
    } else if (first) {
        for (Node* n = rootNode->firstChild(); n; n = n->traverseNextNode(rootNode)) {
            if (!n->isElementNode())
                continue;
            Element* element = static_cast<Element*>(n);
            for (const CSSSelector* selector = first; selector;
                 selector = CSSSelectorList::next(selector)) {
                if (checker.checkSelector(selector, element)) {
                    nodes.append(element);
                    // One match is enough; going on could add the element twice.
                    break;
                }
            }
        }
    }
    return StaticNodeList::adopt(nodes);
}

} // namespace Tessaron
