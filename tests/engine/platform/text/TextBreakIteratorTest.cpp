// The generic break iterators: the word iterator's walks over runs of spaces, the character
// iterator's unit steps (never inside a surrogate pair), and the shared objects.
#include "platform/text/TextBreakIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tessaron;

namespace {

const UChar* units(const std::u16string& text) {
    return reinterpret_cast<const UChar*>(text.data());
}

std::vector<int> walkForward(TextBreakIterator* it) {
    std::vector<int> breaks{textBreakFirst(it)};
    for (int p = textBreakNext(it); p != TextBreakDone; p = textBreakNext(it))
        breaks.push_back(p);
    return breaks;
}

TEST(TextBreakIterator, WordIteratorOnAbCd) {
    std::u16string text = u"ab cd";
    TextBreakIterator* it = wordBreakIterator(units(text), 5);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(textBreakCurrent(it), 0);
    EXPECT_EQ(textBreakFirst(it), 0);
    EXPECT_EQ(textBreakNext(it), 3);
    EXPECT_EQ(textBreakNext(it), 5);
    EXPECT_EQ(textBreakNext(it), TextBreakDone);
    EXPECT_EQ(textBreakCurrent(it), TextBreakDone); // the word iterator runs off the end
    EXPECT_EQ(textBreakNext(it), TextBreakDone);    // and stays there safely

    EXPECT_EQ(textBreakPreceding(it, 3), 1); // over 'c' and the space, stopping at 'b'
    EXPECT_EQ(textBreakPreceding(it, 5), 1); // from the length: starts at the last unit
    EXPECT_EQ(textBreakPreceding(it, 1), 0);
    EXPECT_EQ(textBreakPreceding(it, 0), TextBreakDone);
    EXPECT_EQ(textBreakCurrent(it), TextBreakDone);
    EXPECT_EQ(textBreakFollowing(it, 0), 3);
    EXPECT_EQ(textBreakFollowing(it, 2), 3);
    EXPECT_EQ(textBreakFollowing(it, 3), 5);
    EXPECT_EQ(textBreakFollowing(it, 5), TextBreakDone);
    EXPECT_EQ(textBreakFollowing(it, 7), 7); // past the end: unchanged, nothing read
    EXPECT_EQ(textBreakFollowing(it, -3), TextBreakDone);
    EXPECT_TRUE(isTextBreak(it, 1));
}

TEST(TextBreakIterator, WordIteratorOnRunsOfSpaces) {
    struct Case {
        std::u16string text;
        std::vector<int> forward;
    };
    const Case cases[] = {
        {u"", {0}},
        {u"word", {0, 4}},
        {u"a   b  c", {0, 4, 7, 8}},
        {u"  lead", {0, 2, 6}}, // the unit at the start is always stepped over
        {u"trail  ", {0, 7}},
        {u"a\tb c", {0, 4, 5}}, // only U+0020 is a space
    };
    for (const Case& c : cases) {
        TextBreakIterator* it = wordBreakIterator(units(c.text), static_cast<int>(c.text.size()));
        EXPECT_EQ(walkForward(it), c.forward);
    }
    std::u16string empty;
    TextBreakIterator* it = wordBreakIterator(units(empty), 0);
    EXPECT_EQ(textBreakPreceding(it, 2), TextBreakDone);
}

TEST(TextBreakIterator, CharacterIteratorStepsByUnits) {
    std::u16string text = u"xy";
    TextBreakIterator* it = characterBreakIterator(units(text), 2);
    EXPECT_EQ(textBreakNext(it), 1);
    EXPECT_EQ(textBreakNext(it), 2);
    EXPECT_EQ(textBreakNext(it), TextBreakDone);
    EXPECT_EQ(textBreakCurrent(it), 2); // stays at the end
    EXPECT_EQ(textBreakPreceding(it, 0), TextBreakDone);
    EXPECT_EQ(textBreakCurrent(it), 0);
    EXPECT_EQ(textBreakPreceding(it, 2), 1);
    EXPECT_EQ(textBreakFollowing(it, 0), 1);
    EXPECT_EQ(textBreakFollowing(it, 9), TextBreakDone);
    EXPECT_EQ(textBreakPreceding(it, 9), 1); // from past the end: the last unit
    EXPECT_EQ(textBreakPreceding(it, -1), TextBreakDone);
}

TEST(TextBreakIterator, CharacterIteratorKeepsSurrogatePairsWhole) {
    // a, U+1F600 as a pair, e with a combining acute accent, a lone high surrogate, b.
    std::u16string text = {u'a', 0xD83D, 0xDE00, u'e', 0x0301, 0xD800, u'b'};
    TextBreakIterator* it = characterBreakIterator(units(text), static_cast<int>(text.size()));
    // Combining marks are units of their own: only the pair is kept together.
    EXPECT_EQ(walkForward(it), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    std::vector<int> backward;
    for (int p = textBreakPreceding(it, 7); p != TextBreakDone; p = it->previous())
        backward.push_back(p);
    EXPECT_EQ(backward, (std::vector<int>{6, 5, 4, 3, 1, 0}));

    for (int p = 0; p <= 7; ++p)
        EXPECT_EQ(isTextBreak(it, p), p != 2) << p;
    EXPECT_EQ(textBreakPreceding(it, 2), 1);
    EXPECT_EQ(textBreakFollowing(it, 2), 3);
    EXPECT_EQ(textBreakFollowing(it, 1), 3);

    // A pair cut off by the length is no pair.
    TextBreakIterator* cut = characterBreakIterator(units(text), 2);
    EXPECT_EQ(walkForward(cut), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(isTextBreak(cut, 2));
}

TEST(TextBreakIterator, OneSharedObjectPerKind) {
    std::u16string first = u"abc";
    std::u16string second = u"z";
    TextBreakIterator* a = characterBreakIterator(units(first), 3);
    textBreakNext(a);
    TextBreakIterator* b = characterBreakIterator(units(second), 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(textBreakCurrent(a), 0); // re-initialised
    EXPECT_EQ(textBreakNext(a), 1);
    EXPECT_EQ(textBreakNext(a), TextBreakDone); // now walks the second text
    EXPECT_EQ(cursorMovementIterator(units(first), 3), a);

    TextBreakIterator* word = wordBreakIterator(units(first), 3);
    EXPECT_NE(word, a);
    EXPECT_EQ(wordBreakIterator(units(second), 1), word);
    EXPECT_EQ(lineBreakIterator(units(first), 3), nullptr);
    EXPECT_EQ(sentenceBreakIterator(units(first), 3), nullptr);
}

} // namespace
