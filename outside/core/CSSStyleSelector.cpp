/*
 * Tests one element against one simple selector: checkSelector picks the rule by the selector's
 * kind, and ids and class words are compared through sameName, while tag names follow the element
 * and document type instead of the strictness flag.
 */
#include "core/CSSStyleSelector.h"

#include "core/Document.h"
#include "core/Element.h"
#include "core/HTMLNames.h"

namespace Tessaron {

bool CSSStyleSelector::SelectorChecker::sameName(const AtomicString& a,
                                                 const AtomicString& b) const {
    return m_strictParsing ? a == b : equalIgnoringCase(a.string(), b.string());
}

bool CSSStyleSelector::SelectorChecker::checkSelector(const CSSSelector* selector,
                                                      Element* element) const {
    if (!selector || !element)
        return false;
    switch (selector->match()) {
    case CSSSelector::Tag: {
        const AtomicString& name = selector->value();
        if (name == "*")
            return true;
        // HTML elements of an HTML document match their tag in any case.
        if (element->isHTMLElement() && m_document->isHTMLDocument())
            return equalIgnoringCase(element->localName().string(), name.string());
        return element->localName() == name;
    }
    case CSSSelector::Id:
        return element->hasID() && sameName(element->getIDAttribute(), selector->value());
    case CSSSelector::Class: {
        if (!element->hasClass())
            return false;
        String classes = element->getAttribute(HTMLNames::classAttr).string();
        const UChar* characters = classes.characters();
        unsigned length = classes.length();
        unsigned i = 0;
        // Each pass skips spaces, then takes one run of other characters: "a  bc" yields "a"
        // (start 0, i 1), then "bc" (start 3, i 5).
        while (i < length) {
            while (i < length && isSelectorSpace(characters[i]))
                ++i;
            unsigned start = i;
            while (i < length && !isSelectorSpace(characters[i]))
                ++i;
            // After trailing spaces start equals i, so no empty word is compared with the
            // selector's value.
            if (i > start &&
                sameName(AtomicString(String(characters + start, i - start)), selector->value()))
                return true;
        }
        return false;
    }
    }
    // Kinds without a case above count as no match.
    return false;
}

} // namespace Tessaron
