#include "platform/text/SegmentedString.h"

#include "zarn/Vector.h"

#include <cstring>

namespace Tessaron {

SegmentedString::SegmentedString(const SegmentedString& other)
    : m_pushedChar1(other.m_pushedChar1), m_pushedChar2(other.m_pushedChar2),
      m_currentString(other.m_currentString), m_currentChar(other.m_currentChar),
      m_substrings(other.m_substrings), m_composite(other.m_composite) {
    // A pointer at the other's own pushed units must point at ours.
    if (other.m_currentChar == &other.m_pushedChar1)
        m_currentChar = &m_pushedChar1;
    else if (other.m_currentChar == &other.m_pushedChar2)
        m_currentChar = &m_pushedChar2;
}

SegmentedString& SegmentedString::operator=(const SegmentedString& other) {
    if (this == &other)
        return *this;
    m_pushedChar1 = other.m_pushedChar1;
    m_pushedChar2 = other.m_pushedChar2;
    m_currentString = other.m_currentString;
    m_substrings = other.m_substrings;
    m_composite = other.m_composite;
    if (other.m_currentChar == &other.m_pushedChar1)
        m_currentChar = &m_pushedChar1;
    else if (other.m_currentChar == &other.m_pushedChar2)
        m_currentChar = &m_pushedChar2;
    else
        m_currentChar = other.m_currentChar;
    return *this;
}

unsigned SegmentedString::length() const {
    unsigned length = m_currentString.m_length;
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
    if (m_composite) {
        for (SegmentedSubstring& piece : m_substrings)
            piece.setExcludeLineNumbers();
    }
}

void SegmentedString::clear() {
    m_pushedChar1 = 0;
    m_pushedChar2 = 0;
    m_currentChar = nullptr;
    m_currentString.clear();
    m_substrings.clear();
    m_composite = false;
}

void SegmentedString::append(const SegmentedSubstring& piece) {
    if (!piece.m_length)
        return;
    if (!m_currentString.m_length) {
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
    append(other.m_currentString);
    if (other.m_composite) {
        for (const SegmentedSubstring& piece : other.m_substrings)
            append(piece);
    }
    repointCurrentChar();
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
    prepend(other.m_currentString);
    repointCurrentChar();
}

void SegmentedString::advanceSubstring() {
    if (m_composite) {
        m_currentString = m_substrings.takeFirst();
        if (m_substrings.isEmpty())
            m_composite = false;
    } else {
        m_currentString.clear();
    }
    repointCurrentChar();
}

void SegmentedString::advanceSlowCase() {
    if (m_pushedChar1) {
        m_pushedChar1 = m_pushedChar2;
        m_pushedChar2 = 0;
    } else if (m_currentString.m_current) {
        ++m_currentString.m_current;
        if (--m_currentString.m_length == 0)
            advanceSubstring();
    }
    repointCurrentChar();
}

void SegmentedString::advanceSlowCase(int& lineNumber) {
    if (m_pushedChar1) {
        m_pushedChar1 = m_pushedChar2;
        m_pushedChar2 = 0;
    } else if (m_currentString.m_current) {
        if (*m_currentString.m_current++ == '\n' && m_currentString.m_doNotExcludeLineNumbers)
            ++lineNumber;
        if (--m_currentString.m_length == 0)
            advanceSubstring();
    }
    repointCurrentChar();
}

String SegmentedString::toString() const {
    // An unread piece that is all the unread text is its string, shared.
    bool unread = m_currentString.m_current == m_currentString.m_string.characters();
    if (!m_pushedChar1 && !m_composite && m_currentString.m_length && unread)
        return m_currentString.m_string;

    uint64_t total = m_currentString.m_length;
    if (m_pushedChar1)
        total += m_pushedChar2 ? 2 : 1;
    if (m_composite) {
        for (const SegmentedSubstring& piece : m_substrings)
            total += piece.m_length;
    }
    if (!total)
        return String();
    if (total > StringImpl::maxLength)
        return String();

    UChar* data;
    RefPtr<StringImpl> body = StringImpl::createUninitialized(static_cast<unsigned>(total), data);
    if (!body)
        return String();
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
    copyPiece(m_currentString);
    if (m_composite) {
        for (const SegmentedSubstring& piece : m_substrings)
            copyPiece(piece);
    }
    return String(body.release());
}

} // namespace Tessaron
