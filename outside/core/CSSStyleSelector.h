#pragma once
// Only the selector checker: whether an element matches one simple selector. In quirks mode
// (not strict) ids and classes compare without regard to ASCII case.

#include "core/CSSSelector.h"

namespace Tessaron {

class Document;
class Element;

class CSSStyleSelector {
public:
    class SelectorChecker {
    public:
        SelectorChecker(Document* document, bool strictParsing)
            : m_document(document), m_strictParsing(strictParsing) {}

        bool checkSelector(const CSSSelector*, Element*) const;

    private:
        bool sameName(const AtomicString& a, const AtomicString& b) const;

        Document* m_document;
        bool m_strictParsing;
    };
};

} // namespace Tessaron
