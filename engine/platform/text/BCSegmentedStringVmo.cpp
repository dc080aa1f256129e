/*
 * Holds text as a chain: up to two pushed-back units, then the current piece, then a queue of
 * later pieces, read from the front one unit at a time. Reading moves only m_currentChar, so the
 * position and length inside m_currentString go stale until they are saved or recomputed.
 * m_currentChar and m_fastLast point into the current piece, or at m_pushedChar1 while a unit is
 * pushed, so code that replaces the piece or copies the object must set them again. m_composite is
 * true exactly while the queue holds something.
 */
#include "platform/text/SegmentedString.h"

#include "zarn/Vector.h"

#include <cstring>
#include <utility>

namespace Tessaron {

SegmentedString::SegmentedString(const SegmentedString& other)
    : m_pushedChar1(other.m_pushedChar1), m_pushedChar2(other.m_pushedChar2),
      m_currentString(other.m_currentString), m_currentChar(other.m_currentChar),
      m_fastLast(other.m_fastLast), m_countedLineFeed(other.m_countedLineFeed),
      m_substrings(other.m_substrings), m_composite(other.m_composite) {
    // A pointer at the other's own pushed unit must point at ours.
    if (m_pushedChar1)
        m_currentChar = m_fastLast = &m_pushedChar1;
}

SegmentedString& SegmentedString::operator=(const SegmentedString& other) {
    if (this == &other)
        return *this;
    m_pushedChar1 = other.m_pushedChar1;
    m_pushedChar2 = other.m_pushedChar2;
    m_currentString = other.m_currentString;
    m_currentChar = other.m_currentChar;
    m_fastLast = other.m_fastLast;
    m_countedLineFeed = other.m_countedLineFeed;
    m_substrings = other.m_substrings;
    m_composite = other.m_composite;
    // The copied pointers would otherwise still refer to a member of the other object and dangle
    // once it is gone.
    if (m_pushedChar1)
        m_currentChar = m_fastLast = &m_pushedChar1;
    return *this;
}

SegmentedSubstring SegmentedString::currentPiece() const {
    SegmentedSubstring piece = m_currentString;
    piece.m_length = pieceLength();
    piece.m_current = piecePosition();
    return piece;
}

unsigned SegmentedString::length() const {
    unsigned length = pieceLength();
    // A zero unit means nothing is pushed. Two pushed units, 3 left in the piece and 4 queued give
    // 9.
    if (m_pushedChar1)
        length += m_pushedChar2 ? 2 : 1;
    if (m_composite) {
        for (const SegmentedSubstring& piece : m_substrings)
            length += piece.m_length;
    }
    return length;
}

void SegmentedString::setExcludeLineNumbers() {
    m_currentString.setExcludeLineNumbers();
    // The slow step compares with this cached unit, so changing the piece alone would not stop the
    // counting.
    m_countedLineFeed = noUnit;
    if (m_composite) {
        for (SegmentedSubstring& piece : m_substrings)
            piece.setExcludeLineNumbers();
    }
}

void SegmentedString::clear() {
    m_pushedChar1 = 0;
    m_pushedChar2 = 0;
    m_currentChar = nullptr;
    m_fastLast = nullptr;
    m_currentString.clear();
    m_substrings.clear();
    m_composite = false;
}

void SegmentedString::append(const SegmentedSubstring& piece) {
    if (!piece.m_length)
        return;
    // Replacing a used-up piece cannot jump the queue, because takeNextPiece refills from the
    // queue at once.
    if (!pieceLength()) {
        m_currentString = piece;
        repointCurrentChar();
        return;
    }
    m_substrings.append(piece);
    m_composite = true;
}

void SegmentedString::prepend(const SegmentedSubstring& piece) {
    if (!piece.m_length)
        return;
    // Must come before the piece is queued, or units already read would be read again.
    savePiecePosition();
    if (m_currentString.m_length) {
        m_substrings.prepend(m_currentString);
        m_composite = true;
    }
    m_currentString = piece;
    repointCurrentChar();
}

void SegmentedString::append(const SegmentedString& other) {
    if (&other == this) {
        // Walking our own queue while it grows would read moved storage.
        SegmentedString copy(other);
        append(copy);
        return;
    }
    append(other.currentPiece());
    if (other.m_composite) {
        for (const SegmentedSubstring& piece : other.m_substrings)
            append(piece);
    }
}

void SegmentedString::prepend(const SegmentedString& other) {
    if (&other == this) {
        SegmentedString copy(other);
        prepend(copy);
        return;
    }
    if (other.m_composite) {
        // The queue walks forwards only; prepend its pieces from the last to the first.
        Zarn::Vector<const SegmentedSubstring*, 16> pieces;
        for (const SegmentedSubstring& piece : other.m_substrings)
            pieces.append(&piece);
        for (size_t i = pieces.size(); i; --i)
            prepend(*pieces[i - 1]);
    }
    // The current piece goes last to end up in front: with A current and B, C queued, the calls
    // run C, B, A and the text reads A, B, C.
    prepend(other.currentPiece());
}

// Inlined into the slow step, which goes from piece to piece every few dozen units in a
// tokenizer fed by the network.
inline void SegmentedString::takeNextPiece() {
    if (m_composite) {
        m_currentString = std::move(m_substrings.first());
        m_substrings.removeFirst();
        if (m_substrings.isEmpty())
            m_composite = false;
    } else {
        m_currentString.clear();
    }
    // The old pointers refer to the piece just replaced.
    repointCurrentChar();
}

// Drops whatever is left of the current piece, without counting its line feeds.
void SegmentedString::advanceSubstring() {
    takeNextPiece();
}

void SegmentedString::advanceSlowCase() {
    int lines = 0;
    advanceSlowCase(lines);
}

void SegmentedString::advanceSlowCase(int& lineNumber) {
    if (m_pushedChar1) {
        // Pushed units never count; the piece's position was saved by the push.
        m_pushedChar1 = m_pushedChar2;
        // With a and b pushed, the first step leaves b and the second leaves none, so reading
        // returns to the piece.
        m_pushedChar2 = 0;
        repointCurrentChar();
        return;
    }
    if (!m_currentChar)
        return;
    // Counted before moving, since the unit being left is the one consumed and the next piece may
    // count differently.
    lineNumber += *m_currentChar == m_countedLineFeed;
    if (m_currentChar != m_fastLast) {
        ++m_currentChar;
        return;
    }
    takeNextPiece();
}

String SegmentedString::toString() const {
    // An unread piece that is all the unread text is its string, shared.
    SegmentedSubstring current = currentPiece();
    bool unread = current.m_current == current.m_string.characters();
    if (!m_pushedChar1 && !m_composite && current.m_length && unread)
        return current.m_string;

    // Summed in 64 bits: two lengths of 2147483648 would wrap to 0 in 32 bits, and the copies
    // would overrun the body.
    uint64_t total = current.m_length;
    if (m_pushedChar1)
        total += m_pushedChar2 ? 2 : 1;
    if (m_composite) {
        for (const SegmentedSubstring& piece : m_substrings)
            total += piece.m_length;
    }
    if (!total)
        return String();
    // Also keeps the narrowing cast below exact.
    if (total > StringImpl::maxLength)
        return String();

    UChar* data;
    RefPtr<StringImpl> body = StringImpl::createUninitialized(static_cast<unsigned>(total), data);
    if (!body)
        return String();
    // Advances the shared write cursor, so the calls must follow reading order: pushed units,
    // current piece, queue.
    auto copyPiece = [&data](const SegmentedSubstring& piece) {
        if (piece.m_length) {
            std::memcpy(data, piece.m_current, piece.m_length * sizeof(UChar));
            data += piece.m_length;
        }
    };
    if (m_pushedChar1) {
        *data++ = m_pushedChar1;
        if (m_pushedChar2)
            *data++ = m_pushedChar2;
    }
    copyPiece(current);
    if (m_composite) {
        for (const SegmentedSubstring& piece : m_substrings)
            copyPiece(piece);
    }
    return String(body.release());
}

} // namespace Tessaron
