/*
 * Splits a class attribute's text into atoms and tests one list against another. The split runs
 * once, on the first query, and afterwards the atoms are the only record of the text. Names are
 * matched by atom pointer, so folding has to happen before the atoms are made.
 */
#include "document/dom/ClassNamesData.h"

#include "zarn/ASCIICType.h"

namespace Tessaron {

namespace {

bool needsFolding(const String& text) {
    const UChar* units = text.characters();
    UChar all = 0;
    bool upper = false;
    for (unsigned i = 0; i < text.length(); ++i) {
        all |= units[i];
        upper |= isASCIIUpper(units[i]);
    }
    // A bit above 0x7F in the combined units reveals a non-ASCII character, whose case the ASCII
    // test cannot judge, so such text is folded too.
    return upper || (all & ~0x7F);
}

} // namespace

void ClassNamesData::createVector() {
    String text = m_text;
    if (m_shouldFoldCase && needsFolding(text))
        text = text.foldCase();

    // Read after folding, because the pointer must belong to the text being split.
    const UChar* units = text.characters();
    unsigned length = text.length();
    unsigned start = 0;
    while (true) {
        while (start < length && isClassWhiteSpace(units[start]))
            ++start;
        if (start >= length)
            break;
        unsigned end = start;
        while (end < length && !isClassWhiteSpace(units[end]))
            ++end;
        m_names.append(AtomicString(units + start, static_cast<int>(end - start)));
        // The unit at end is white space or lies past the text, so it can be skipped.
        start = end + 1;
    }

    m_text = String();
    m_created = true;
}

bool ClassNamesData::containsAll(ClassNamesData& other) {
    ensureVector();
    other.ensureVector();
    // Tested before this list's own emptiness, so that an empty list contains an empty one.
    if (other.m_names.isEmpty())
        return true;
    if (m_names.isEmpty())
        return false;
    for (const AtomicString& name : other.m_names) {
        if (!contains(name))
            return false;
    }
    return true;
}

} // namespace Tessaron
