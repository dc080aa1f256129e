/*
 * Walks UTF-16 text by words or by characters behind one virtual interface. A factory function
 * points the shared iterator of its kind at the caller's text and rewinds it to 0; the textBreak
 * functions then move it or ask about a position. The text is not copied, so it must outlive the
 * walk, and a second request for the same kind ends the first walk.
 */
#include "platform/text/TextBreakIterator.h"

#include "zarn/UTF16.h"

namespace Tessaron {

namespace {

// Only U+0020 separates words; tabs, line feeds and no-break spaces count as part of a word.
bool isSpace(UChar c) {
    return c == ' ';
}

} // namespace

int WordBreakIterator::first() {
    currentPos = 0;
    return currentPos;
}

int WordBreakIterator::next() {
    if (currentPos == length) {
        currentPos = TextBreakDone;
        return currentPos;
    }
    // Past either end there is nothing to read.
    if (currentPos < 0)
        return TextBreakDone;
    bool haveSpace = false;
    while (currentPos < length) {
        // In "ab  cd" a walk from 0 meets the first space at 2 and stops at 4, on the c; the next
        // call runs to the length, 6.
        if (haveSpace) {
            if (!isSpace(string[currentPos]))
                break;
        } else if (isSpace(string[currentPos])) {
            haveSpace = true;
        }
        ++currentPos;
    }
    return currentPos;
}

int WordBreakIterator::previous() {
    // Empty text ends here from any position that is not negative, so the step to the last unit
    // below cannot give -1.
    if (currentPos == 0 || (currentPos > 0 && !length)) {
        currentPos = TextBreakDone;
        return currentPos;
    }
    if (currentPos < 0)
        return currentPos;
    // There is no unit at the length: start from the last one.
    if (currentPos >= length)
        currentPos = length - 1;
    bool haveSpace = false;
    while (currentPos > 0) {
        if (haveSpace) {
            if (!isSpace(string[currentPos]))
                break;
        } else if (isSpace(string[currentPos])) {
            haveSpace = true;
        }
        --currentPos;
    }
    return currentPos;
}

int CharBreakIterator::first() {
    currentPos = 0;
    return currentPos;
}

// The range tests come first because they keep both reads inside the text.
bool CharBreakIterator::isBoundary(int position) const {
    // Truncating between the two halves of a pair would leave two lone surrogates.
    return position <= 0 || position >= length ||
           !(isLeadSurrogate(string[position - 1]) && isTrailSurrogate(string[position]));
}

int CharBreakIterator::next() {
    if (currentPos < 0 || currentPos >= length)
        return TextBreakDone;
    // With units a, D83D, DE00, b, a step from 1 lands on 2, inside the pair, and goes on to 3.
    // The length is always a boundary, so the second step cannot pass it.
    ++currentPos;
    if (!isBoundary(currentPos))
        ++currentPos;
    return currentPos;
}

int CharBreakIterator::previous() {
    if (currentPos <= 0)
        return TextBreakDone;
    if (currentPos > length)
        currentPos = length;
    --currentPos;
    if (!isBoundary(currentPos))
        --currentPos;
    return currentPos;
}

namespace {

// The shared iterators: made on first use and kept for the life of the process.
template <typename Iterator> TextBreakIterator* sharedIterator(const UChar* string, int length) {
    // One static exists per Iterator type, so a word walk and a character walk can run side by
    // side.
    static Iterator* s_iterator = new Iterator;
    s_iterator->string = string;
    s_iterator->length = length < 0 ? 0 : length;
    s_iterator->currentPos = 0;
    return s_iterator;
}

} // namespace

TextBreakIterator* wordBreakIterator(const UChar* string, int length) {
    return sharedIterator<WordBreakIterator>(string, length);
}

TextBreakIterator* characterBreakIterator(const UChar* string, int length) {
    return sharedIterator<CharBreakIterator>(string, length);
}

TextBreakIterator* cursorMovementIterator(const UChar* string, int length) {
    // This resets the shared character iterator, ending any character walk in progress.
    return characterBreakIterator(string, length);
}

// Callers must test for null, as the textBreak functions use the iterator unchecked.
TextBreakIterator* lineBreakIterator(const UChar*, int) {
    return nullptr;
}

TextBreakIterator* sentenceBreakIterator(const UChar*, int) {
    return nullptr;
}

int textBreakFirst(TextBreakIterator* iterator) {
    return iterator->first();
}

int textBreakNext(TextBreakIterator* iterator) {
    return iterator->next();
}

int textBreakPreceding(TextBreakIterator* iterator, int position) {
    iterator->currentPos = position;
    return iterator->previous();
}

int textBreakFollowing(TextBreakIterator* iterator, int position) {
    iterator->currentPos = position;
    return iterator->next();
}

// After next() has run off the end, the word iterator gives TextBreakDone here, while the
// character iterator keeps its position.
int textBreakCurrent(TextBreakIterator* iterator) {
    return iterator->currentPos;
}

bool isTextBreak(TextBreakIterator* iterator, int position) {
    return iterator->isBoundary(position);
}

} // namespace Tessaron
