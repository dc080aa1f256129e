// Drives a segmented string (and a second one to append and prepend) through a program read
// from the input, beside a model that is a plain queue of units, each with its line-counting
// flag. After every step the two must agree on the length, the current unit and the lines
// counted; now and then the whole unread text is compared, and the break iterators are walked
// over it (in a buffer of exactly its length) and held to the rules of their breaks.
#include "FuzzBytes.h"
#include "platform/text/SegmentedString.h"
#include "platform/text/TextBreakIterator.h"
#include "zarn/UTF16.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

using namespace Tessaron;

namespace {

struct Unit {
    UChar c;
    bool countsLines;
};

// The unread text in reading order; the first `pushed` units are the pushed-back ones.
struct Model {
    std::deque<Unit> units;
    size_t pushed = 0;

    void append(const Model& other) {
        // The other string's pushed units are not taken.
        units.insert(units.end(), other.units.begin() + other.pushed, other.units.end());
    }
    void prepend(const Model& other) {
        units.insert(units.begin() + pushed, other.units.begin() + other.pushed, other.units.end());
    }
    void push(UChar c) { units.insert(units.begin() + pushed++, Unit{c, false}); }
    // Steps over the current unit; true when it was a line feed that counts.
    bool advance() {
        bool line = !pushed && units.front().c == '\n' && units.front().countsLines;
        units.pop_front();
        if (pushed)
            --pushed;
        return line;
    }
    void excludeLineNumbers() {
        for (size_t i = pushed; i < units.size(); ++i)
            units[i].countsLines = false;
    }
};

// Reads the program: each step takes a byte or more from the input; 0 once it has run out.
struct Reader : FuzzBytes {
    // Line feeds, spaces and both halves of surrogate pairs come often.
    UChar unit() {
        uint8_t b = next();
        switch (b % 8) {
        case 0:
            return '\n';
        case 1:
            return ' ';
        case 2:
            return UChar(0xD800 | b >> 3);
        case 3:
            return UChar(0xDC00 | b >> 3);
        default:
            return UChar('a' + (b >> 3) % 26);
        }
    }
    // A piece of up to 15 units, and the model of a string made from it.
    String piece(Model& model) {
        size_t length = next() % 16;
        std::vector<UChar> units;
        for (size_t i = 0; i < length && this->size; ++i)
            units.push_back(unit());
        for (UChar c : units)
            model.units.push_back(Unit{c, true});
        return units.empty() ? String("") : String(units.data(), unsigned(units.size()));
    }
};

void checkSame(const SegmentedString& string, const Model& model) {
    check(string.length() == model.units.size());
    check(string.isEmpty() == model.units.empty());
    if (!model.units.empty())
        check(*string == model.units.front().c);
}

void checkText(const SegmentedString& string, const Model& model) {
    String text = string.toString();
    check(text.length() == model.units.size());
    for (size_t i = 0; i < model.units.size(); ++i)
        check(text.characters()[i] == model.units[i].c);
}

// Every position when the text is short, else an even sample of them (the walks are linear).
template <typename Check> void forPositions(int length, Check check) {
    int step = std::max(1, length / 256);
    for (int position = -2; position <= length + 1;
         position += position < 1 || position >= length - 1 ? 1 : step)
        check(position);
    for (int position : {length - 1, length, length + 1})
        check(position);
}

void checkCharacterBreaks(const UChar* text, int length) {
    TextBreakIterator* iterator = characterBreakIterator(text, length);
    check(iterator && cursorMovementIterator(text, length) == iterator);
    // Forwards: one unit at a time, two over a surrogate pair, ending at the length.
    std::vector<int> forwards{textBreakFirst(iterator)};
    for (int position; (position = textBreakNext(iterator)) != TextBreakDone;)
        forwards.push_back(position);
    check(forwards.front() == 0 && forwards.back() == length);
    check(textBreakCurrent(iterator) == length);
    for (size_t i = 1; i < forwards.size(); ++i) {
        int from = forwards[i - 1];
        int step = forwards[i] - from;
        check(step == 1 ||
              (step == 2 && isLeadSurrogate(text[from]) && isTrailSurrogate(text[from + 1])));
    }
    // Backwards: the same breaks.
    std::vector<int> backwards{length};
    for (int position = textBreakPreceding(iterator, length); position != TextBreakDone;
         position = textBreakPreceding(iterator, position))
        backwards.push_back(position);
    std::reverse(backwards.begin(), backwards.end());
    check(backwards == forwards);
    forPositions(length, [&](int position) {
        bool insidePair = position > 0 && position < length &&
                          isLeadSurrogate(text[position - 1]) && isTrailSurrogate(text[position]);
        check(isTextBreak(iterator, position) == !insidePair);
    });
}

void checkWordBreaks(const UChar* text, int length) {
    TextBreakIterator* iterator = wordBreakIterator(text, length);
    check(iterator && lineBreakIterator(text, length) == nullptr &&
          sentenceBreakIterator(text, length) == nullptr);
    // startAfter[p]: the first unit after p that follows a space and is none, or the length;
    // endBefore[p]: the last unit before p that is no space and precedes one, or 0.
    std::vector<int> startAfter(size_t(length) + 1, length);
    std::vector<int> endBefore(size_t(length) + 1, 0);
    for (int p = length - 2; p >= 0; --p)
        startAfter[p] = text[p] == ' ' && text[p + 1] != ' ' ? p + 1 : startAfter[p + 1];
    for (int p = 2; p <= length; ++p)
        endBefore[p] = text[p - 2] != ' ' && text[p - 1] == ' ' ? p - 2 : endBefore[p - 1];
    forPositions(length, [&](int position) {
        // Following: the first unit after a run of spaces past the position (the unit at the
        // position may start the run), or the length; nothing from the length or before 0.
        int following = textBreakFollowing(iterator, position);
        if (position < 0 || position == length)
            check(following == TextBreakDone);
        else if (position > length)
            check(following == position);
        else
            check(following == startAfter[position]);
        // Preceding: the last unit of the word before a run of spaces at or before the
        // position's unit (the last unit when the position is past it), or 0; nothing from 0.
        int preceding = textBreakPreceding(iterator, position);
        if (position == 0 || (position > 0 && !length))
            check(preceding == TextBreakDone);
        else if (position < 0)
            check(preceding == position);
        else
            check(preceding == endBefore[std::min(position, length - 1) + 1]);
    });
}

void checkBreaks(const SegmentedString& string) {
    String text = string.toString();
    // A buffer of exactly the text, so that a read past either end is caught.
    std::vector<UChar> units(text.characters(), text.characters() + text.length());
    std::unique_ptr<UChar[]> exact(new UChar[units.size() ? units.size() : 1]);
    std::copy(units.begin(), units.end(), exact.get());
    checkCharacterBreaks(exact.get(), int(units.size()));
    checkWordBreaks(exact.get(), int(units.size()));
}

} // namespace

// Self-appends double the text: past this many units a step that adds text is skipped.
constexpr size_t kMaxUnits = 2048;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{{data, size}};
    SegmentedString string;
    SegmentedString other;
    Model model;
    Model otherModel;
    int lines = 0;
    int expectedLines = 0;
    while (in.size) {
        switch (in.next() % 16) {
        case 0:
            string.append(SegmentedSubstring(in.piece(model)));
            break;
        case 1: {
            Model piece;
            String text = in.piece(piece);
            string.prepend(SegmentedSubstring(text));
            model.prepend(piece);
            break;
        }
        case 2:
            other.append(SegmentedSubstring(in.piece(otherModel)));
            break;
        case 3:
            if (model.units.size() + otherModel.units.size() > kMaxUnits)
                break;
            string.append(other);
            model.append(otherModel);
            break;
        case 4:
            if (model.units.size() + otherModel.units.size() > kMaxUnits)
                break;
            string.prepend(other);
            model.prepend(otherModel);
            break;
        case 5: {
            UChar c = in.unit();
            if (c && model.pushed < 2) {
                string.push(c);
                model.push(c);
            }
            break;
        }
        case 6:
        case 7:
            // Several steps, counting lines or not.
            for (int steps = 1 + in.next() % 8; steps && !model.units.empty(); --steps) {
                bool line = model.advance();
                if (in.size % 2) {
                    string.advance(lines);
                    expectedLines += line;
                } else {
                    string.advance();
                }
                checkSame(string, model);
            }
            break;
        case 8:
            string.setExcludeLineNumbers();
            model.excludeLineNumbers();
            break;
        case 9: {
            // Copies, also of a string whose current unit is a pushed one.
            SegmentedString copy(string);
            string.clear();
            string = copy;
            other = copy;
            otherModel = model;
            break;
        }
        case 10:
            string.clear();
            model = Model();
            break;
        case 11:
            if (2 * model.units.size() > kMaxUnits)
                break;
            string.append(string);
            model.append(Model(model));
            break;
        case 12:
            if (2 * model.units.size() > kMaxUnits)
                break;
            string.prepend(string);
            model.prepend(Model(model));
            break;
        case 13:
            checkText(string, model);
            checkBreaks(string);
            break;
        case 14:
            other.clear();
            otherModel = Model();
            break;
        default: {
            const SegmentedString& same = string;
            string = same;
            break;
        }
        }
        checkSame(string, model);
        checkSame(other, otherModel);
        check(lines == expectedLines);
    }
    checkText(string, model);
    checkText(other, otherModel);
    checkBreaks(string);
    return 0;
}
