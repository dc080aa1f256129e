#pragma once
// An element's class list: the class attribute's text, split into atoms on first use, folded
// to lower case when class names compare without case. Owned by one attribute map.

#include "core/platform/text/String.h"
#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"
#include "zarn/Vector.h"

namespace Tessaron {

class ClassNamesData : public Zarn::Noncopyable, public Zarn::FastAllocBase {
public:
    ClassNamesData(const String& text, bool shouldFoldCase)
        : m_text(text), m_shouldFoldCase(shouldFoldCase) {}

    static bool isClassWhiteSpace(UChar c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    }

    // Splits the text on class white space (folding it first when asked); duplicates stay.
    // Afterwards the text is null.
    void createVector();

    // Whether every name of `other` is in this list; an empty `other` is in every list.
    bool containsAll(ClassNamesData& other);
    bool contains(const AtomicString& name) {
        ensureVector();
        for (const AtomicString& own : m_names) {
            if (own.impl() == name.impl())
                return true;
        }
        return false;
    }

    size_t size() {
        ensureVector();
        return m_names.size();
    }
    const AtomicString& operator[](size_t index) {
        ensureVector();
        return m_names[index];
    }
    bool shouldFoldCase() const { return m_shouldFoldCase; }
    bool isCreated() const { return m_created; }
    // The names split so far, for tests that look at the storage.
    const Zarn::Vector<AtomicString, 8>& names() const { return m_names; }

private:
    void ensureVector() {
        if (!m_created)
            createVector();
    }

    String m_text;
    Zarn::Vector<AtomicString, 8> m_names;
    bool m_shouldFoldCase;
    bool m_created = false;
};

} // namespace Tessaron
