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
    SegmentedString(const String& string) : m_currentString(string) { repointCurrentChar(); }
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
            savePiecePosition();
            m_pushedChar1 = c;
            m_currentChar = m_fastLast = &m_pushedChar1;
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

    // The common step, inside the current piece with nothing pushed, is inline: one compare
    // and one pointer increment. Every other step (a pushed unit, the piece's last unit, the
    // end) finds m_currentChar == m_fastLast and goes to advanceSlowCase.
    void advance() {
        if (m_currentChar != m_fastLast) [[likely]] {
            ++m_currentChar;
            return;
        }
        advanceSlowCase();
    }

    // Also counts a line feed stepped over in a piece that counts lines.
    void advance(int& lineNumber) {
        if (m_currentChar != m_fastLast) [[likely]] {
            // One compare with the piece's own value and no branch: a branch would be
            // mispredicted at every line feed, and an and with the piece's flag had the compiler
            // merge byte-wide results into one register, a dependency from step to step.
            lineNumber += *m_currentChar == m_countedLineFeed;
            ++m_currentChar;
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
    // The current piece's unread units. While a unit is pushed they are m_currentString's own
    // position and length, saved by the push; while none is, they run from m_currentChar to
    // m_fastLast and m_currentString's position is left behind by the steps.
    const UChar* piecePosition() const {
        return m_pushedChar1 ? m_currentString.m_current : m_currentChar;
    }
    int pieceLength() const {
        if (m_pushedChar1)
            return m_currentString.m_length;
        return m_currentChar ? static_cast<int>(m_fastLast - m_currentChar) + 1 : 0;
    }
    SegmentedSubstring currentPiece() const;
    void takeNextPiece();
    // Brings m_currentString's position up to date, before it is saved, queued or replaced.
    void savePiecePosition() {
        if (!m_pushedChar1) {
            m_currentString.m_length = pieceLength();
            m_currentString.m_current = m_currentChar;
        }
    }
    // Seats the reader after m_currentString or the pushed units changed; m_currentString's
    // position must be up to date.
    void repointCurrentChar() {
        m_countedLineFeed = m_currentString.m_doNotExcludeLineNumbers ? '\n' : noUnit;
        if (m_pushedChar1) {
            m_currentChar = m_fastLast = &m_pushedChar1;
        } else if (m_currentString.m_length) {
            m_currentChar = m_currentString.m_current;
            m_fastLast = m_currentChar + (m_currentString.m_length - 1);
        } else {
            m_currentChar = m_fastLast = nullptr;
        }
    }

    // Equal to no UTF-16 unit.
    static constexpr int noUnit = -1;

    UChar m_pushedChar1 = 0;
    UChar m_pushedChar2 = 0;
    SegmentedSubstring m_currentString;
    const UChar* m_currentChar = nullptr;
    // Kept beside the current character for the inline steps. m_fastLast is the current
    // piece's last unit while a step inside it can be inline; otherwise (a pushed unit is
    // current, or nothing is left) it equals m_currentChar. m_countedLineFeed is '\n' while the
    // current piece counts lines, else noUnit.
    const UChar* m_fastLast = nullptr;
    int m_countedLineFeed = '\n';
    Zarn::Deque<SegmentedSubstring> m_substrings;
    bool m_composite = false;
};

} // namespace Tessaron
