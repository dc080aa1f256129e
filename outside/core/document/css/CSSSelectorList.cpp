/*
 * Parses comma-separated simple selectors into a run of records whose last one is flagged as the
 * end. Parsing collects into a local vector and hands it over only when the whole text is valid.
 * For "div, .b" it yields a Tag "div" and a Class "b".
 */
#include "core/document/css/CSSSelector.h"

#include "zarn/ASCIICType.h"

namespace Tessaron {

namespace {

// Every code unit from 0x80 up counts as a name character, so non-ASCII names are accepted.
bool isNameCharacter(UChar c) {
    return isASCIIAlphanumeric(c) || c == '-' || c == '_' || c >= 0x80;
}

} // namespace

bool CSSSelectorList::parse(const String& text) {
    Zarn::Vector<CSSSelector> selectors;
    const UChar* characters = text.characters();
    unsigned length = text.length();
    unsigned i = 0;
    bool valid = true;
    while (true) {
        while (i < length && isSelectorSpace(characters[i]))
            ++i;
        if (i == length) {
            // Nothing, or nothing after a comma.
            valid = false;
            break;
        }
        CSSSelector::Match match = CSSSelector::Tag;
        if (characters[i] == '#' || characters[i] == '.') {
            match = characters[i] == '#' ? CSSSelector::Id : CSSSelector::Class;
            ++i;
        }
        // Starts after any "#" or ".", so the stored value leaves the prefix out.
        unsigned start = i;
        if (match == CSSSelector::Tag && i < length && characters[i] == '*')
            ++i;
        else {
            while (i < length && isNameCharacter(characters[i]))
                ++i;
        }
        // Catches a prefix with no name, such as "#", and characters that cannot start a selector,
        // such as "[".
        if (i == start) {
            valid = false;
            break;
        }
        String value(characters + start, i - start);
        // Tag names compare in lower case; ids and classes as written.
        selectors.append(
            CSSSelector(match, AtomicString(match == CSSSelector::Tag ? value.lower() : value)));
        while (i < length && isSelectorSpace(characters[i]))
            ++i;
        if (i == length)
            break;
        // Only a comma may follow a selector, so "div p" and "div.b" both make the whole list
        // invalid.
        if (characters[i] != ',') {
            valid = false;
            break;
        }
        ++i;
    }
    if (!valid) {
        m_selectors.clear();
        return false;
    }
    adoptSelectorVector(selectors);
    return true;
}

// Swapping leaves the caller's vector empty. The records should arrive unflagged, since next()
// stops at the first flagged one, and without a flag on the last it would step past the end.
void CSSSelectorList::adoptSelectorVector(Zarn::Vector<CSSSelector>& selectors) {
    m_selectors.clear();
    m_selectors.swap(selectors);
    if (!m_selectors.isEmpty())
        m_selectors.last().setLastInSelectorList();
}

} // namespace Tessaron
