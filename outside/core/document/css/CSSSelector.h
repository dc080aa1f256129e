#pragma once
// Stand-in: the selector and its list, enough for selector node lists; no combinators.
// Simple selectors only: a tag (or * for any), an id, or a class. A selector list is a run of
// consecutive records; the last one carries the last-in-list flag.

#include "core/platform/QualifiedName.h"
#include "zarn/Vector.h"

namespace Tessaron {

// White space between selectors and between class names.
inline bool isSelectorSpace(UChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

class CSSSelector {
public:
    enum Match { Tag, Id, Class };

    CSSSelector(Match match, const AtomicString& value) : m_match(match), m_value(value) {}

    Match match() const { return m_match; }
    // The tag's local name ("*" for any), the id or the class.
    const AtomicString& value() const { return m_value; }
    bool isLastInSelectorList() const { return m_isLastInSelectorList; }
    void setLastInSelectorList() { m_isLastInSelectorList = true; }

private:
    Match m_match;
    AtomicString m_value;
    bool m_isLastInSelectorList = false;
};

class CSSSelectorList {
public:
    // "div", "#a", ".b", "*" and lists of them split by commas; false (and an empty list) for
    // anything else.
    bool parse(const String& text);
    // Takes the selectors over and flags the last one.
    void adoptSelectorVector(Zarn::Vector<CSSSelector>&);

    // The first record, or null for an empty list; next() walks the run.
    const CSSSelector* first() const { return m_selectors.isEmpty() ? nullptr : &m_selectors[0]; }
    static const CSSSelector* next(const CSSSelector* selector) {
        return selector->isLastInSelectorList() ? nullptr : selector + 1;
    }

private:
    Zarn::Vector<CSSSelector> m_selectors;
};

} // namespace Tessaron
