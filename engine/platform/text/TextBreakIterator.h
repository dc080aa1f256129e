#pragma once
// The port's generic text break iterators: a word iterator that breaks at runs of spaces and a
// character iterator that breaks between UTF-16 units, except inside a surrogate pair. There is
// one shared iterator of each kind; every call that hands one out sets it to the new text, so an
// iterator obtained earlier then walks that text. Main thread only.
//
// Positions lie between units: 0 before the first, the length after the last.

#include "core/platform/text/StringImpl.h"
#include "zarn/FastMalloc.h"

namespace Tessaron {

// No further break in that direction.
constexpr int TextBreakDone = -1;

class TextBreakIterator : public Zarn::FastAllocBase {
public:
    virtual ~TextBreakIterator() = default;
    virtual int first() = 0;
    virtual int next() = 0;
    virtual int previous() = 0;
    // Whether a break may fall at the position.
    virtual bool isBoundary(int position) const { return true; }

    int currentPos = 0;
};

class WordBreakIterator final : public TextBreakIterator {
public:
    int first() override;
    // The first non-space unit after the first run of spaces that follows the unit at the
    // position, or the length; at the length, TextBreakDone (and the position becomes that).
    int next() override;
    // Walks back over non-spaces, then spaces, from the unit at the position (the last unit
    // when the position is the length); at 0, TextBreakDone (and the position becomes that).
    int previous() override;

    const UChar* string = nullptr;
    int length = 0;
};

class CharBreakIterator final : public TextBreakIterator {
public:
    int first() override;
    // One unit on, or two over a surrogate pair; at the end, TextBreakDone with the position
    // left where it is.
    int next() override;
    int previous() override;
    bool isBoundary(int position) const override;

    const UChar* string = nullptr;
    int length = 0;
};

TextBreakIterator* wordBreakIterator(const UChar*, int length);
TextBreakIterator* characterBreakIterator(const UChar*, int length);
// The character iterator.
TextBreakIterator* cursorMovementIterator(const UChar*, int length);
// There are no line or sentence iterators: both give null.
TextBreakIterator* lineBreakIterator(const UChar*, int length);
TextBreakIterator* sentenceBreakIterator(const UChar*, int length);

int textBreakFirst(TextBreakIterator*);
int textBreakNext(TextBreakIterator*);
int textBreakPreceding(TextBreakIterator*, int position);
int textBreakFollowing(TextBreakIterator*, int position);
int textBreakCurrent(TextBreakIterator*);
// True except inside a surrogate pair for the character iterator.
bool isTextBreak(TextBreakIterator*, int position);

} // namespace Tessaron
