#pragma once
// The tokenizers' input: text that arrives in pieces, read one UTF-16 unit at a time without
// copying the pieces. A SegmentedString is the current piece, a queue of the pieces after it and
// up to two units pushed back by the reader, read in that order: first pushed unit, second
// pushed unit, the current piece from its current unit, then the queue.

#include "core/platform/text/String.h"
#include "zarn/Deque.h"

namespace Tessaron {

class SegmentedSubstring {
public:
    SegmentedSubstring() = default;
    // Starts at the string's first unit (none for an empty string), counting line feeds.
    SegmentedSubstring(const String& string)
        : m_length(string.length()), m_current(string.isEmpty() ? nullptr : string.characters()),
          m_string(string) {}

    void clear() {
        m_length = 0;
        m_current = nullptr;
    }

    bool excludeLineNumbers() const { return !m_doNotExcludeLineNumbers; }
    void setExcludeLineNumbers() { m_doNotExcludeLineNumbers = false; }

    // Units not yet read.
    int m_length = 0;
    const UChar* m_current = nullptr;
    String m_string;
    bool m_doNotExcludeLineNumbers = true;
};

class SegmentedString {
public:
    SegmentedString() = default;
    SegmentedString(const String& string)
        : m_currentString(string), m_currentChar(m_currentString.m_current) {}
    SegmentedString(const SegmentedString&);
    SegmentedString& operator=(const SegmentedString&);

    void clear();

    // The other string's pieces go after (or before) ours; its pushed units are not taken.
    void append(const SegmentedString&);
    void prepend(const SegmentedString&);
    void append(const SegmentedSubstring&);
    void prepend(const SegmentedSubstring&);

    bool excludeLineNumbers() const { return m_currentString.excludeLineNumbers(); }
    // Stops line counting for the current piece and every queued one.
    void setExcludeLineNumbers();

    // Puts a unit back in front of the text: into the first slot when it is free, else into the
    // second, so that two pushes read back in the order they were made. 0 marks an empty slot
    // and cannot be pushed.
    void push(UChar c) {
        ASSERT(c);
        if (!m_pushedChar1) {
            m_pushedChar1 = c;
            m_currentChar = &m_pushedChar1;
        } else {
            ASSERT(!m_pushedChar2);
            m_pushedChar2 = c;
        }
    }

    bool isEmpty() const { return !m_currentChar; }
    unsigned length() const;

    // The unit the reader sees; only while !isEmpty().
    const UChar& operator*() const { return *m_currentChar; }
    const UChar* operator->() const { return m_currentChar; }

    // The common step, inside the current piece with nothing pushed, is inline; every other
    // step goes to advanceSlowCase. With nothing pushed the reader is at the piece's current
    // unit, so the next unit is found from the pointer the reader holds already.
    void advance() {
        if (m_currentString.m_length > 1 && !m_pushedChar1) [[likely]] {
            --m_currentString.m_length;
            m_currentChar = m_currentString.m_current = m_currentChar + 1;
            return;
        }
        advanceSlowCase();
    }

    // Also counts a line feed stepped over in a piece that counts lines.
    void advance(int& lineNumber) {
        if (m_currentString.m_length > 1 && !m_pushedChar1) [[likely]] {
            // A bitwise and of the two tests: a branch here would be mispredicted at every
            // line feed.
            lineNumber += (*m_currentChar == '\n') & m_currentString.m_doNotExcludeLineNumbers;
            --m_currentString.m_length;
            m_currentChar = m_currentString.m_current = m_currentChar + 1;
            return;
        }
        // Counted apart and added: a caller's line number whose address went out of line would
        // have to live in memory at every step of the caller's loop, not only at this one.
        int linesStepped = 0;
        advanceSlowCase(linesStepped);
        lineNumber += linesStepped;
    }

    void advanceSubstring();
    void advanceSlowCase();
    void advanceSlowCase(int& lineNumber);

    // The unread text. An unread piece that holds all of it is handed back shared.
    String toString() const;

private:
    void repointCurrentChar() {
        m_currentChar = m_pushedChar1 ? &m_pushedChar1 : m_currentString.m_current;
    }

    UChar m_pushedChar1 = 0;
    UChar m_pushedChar2 = 0;
    SegmentedSubstring m_currentString;
    const UChar* m_currentChar = nullptr;
    Zarn::Deque<SegmentedSubstring> m_substrings;
    bool m_composite = false;
};

} // namespace Tessaron
