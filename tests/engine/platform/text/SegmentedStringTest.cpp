// SegmentedString: the reading order of pushed units, the current piece and the queue; line
// counting; sharing in toString; and a long random run against a plain model reader.
#include "platform/text/SegmentedString.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

using TestStrings::narrow;

String s(const char* text) {
    return String(text);
}

// Reads everything left, one unit per step, counting lines.
std::string drain(SegmentedString& text, int* lines = nullptr) {
    std::string out;
    int counted = 0;
    while (!text.isEmpty()) {
        out.push_back(static_cast<char>(*text));
        text.advance(counted);
    }
    if (lines)
        *lines = counted;
    return out;
}

TEST(SegmentedString, AppendedPieceReadsAfterTheCurrentOne) {
    SegmentedString text(s("ab"));
    text.append(SegmentedSubstring(s("cd")));
    std::string read;
    for (unsigned expected = 4; expected; --expected) {
        EXPECT_EQ(text.length(), expected);
        read.push_back(static_cast<char>(*text));
        text.advance();
    }
    EXPECT_EQ(text.length(), 0u);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(read, "abcd");
    text.advance(); // stepping at the end changes nothing
    EXPECT_TRUE(text.isEmpty());
}

TEST(SegmentedString, EmptyPiecesAreIgnored) {
    String body = s("ab");
    SegmentedString text(body);
    text.append(SegmentedSubstring(s("")));
    text.append(SegmentedSubstring(String()));
    text.prepend(SegmentedSubstring(s("")));
    text.append(SegmentedString(s("")));
    EXPECT_EQ(text.length(), 2u);
    // Still one piece, not composite: toString hands the body back.
    EXPECT_EQ(text.toString().impl(), body.impl());

    SegmentedString empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.length(), 0u);
    EXPECT_TRUE(empty.toString().isEmpty());
    empty.append(SegmentedSubstring(s("x")));
    EXPECT_EQ(drain(empty), "x");
}

TEST(SegmentedString, PrependInTheMiddleReadsThePrependedTextNext) {
    SegmentedString text(s("abcd"));
    text.append(SegmentedSubstring(s("ef")));
    text.advance();
    text.advance();
    SegmentedString inserted(s("12"));
    inserted.append(SegmentedSubstring(s("34")));
    inserted.push('!'); // pushed units of the other string are not taken
    text.prepend(inserted);
    EXPECT_EQ(text.length(), 8u);
    EXPECT_EQ(narrow(text.toString()), "1234cdef");
    EXPECT_EQ(drain(text), "1234cdef");
}

TEST(SegmentedString, PushedUnitsComeFirstInOrder) {
    SegmentedString text(s("cd"));
    text.advance();
    text.push('a');
    text.push('b');
    EXPECT_EQ(text.length(), 3u);
    EXPECT_EQ(narrow(text.toString()), "abd");
    // A prepended piece still reads after the pushed units.
    text.prepend(SegmentedSubstring(s("P")));
    EXPECT_EQ(drain(text), "abPd");
}

TEST(SegmentedString, CopyReadsItsOwnPushedUnits) {
    SegmentedString* original = new SegmentedString(s("xyz"));
    original->push('1');
    original->push('2');
    original->advance(); // the second pushed unit is now the current one
    SegmentedString copy(*original);
    SegmentedString assigned;
    assigned = *original;
    delete original;
    EXPECT_EQ(drain(copy), "2xyz");
    EXPECT_EQ(drain(assigned), "2xyz");

    SegmentedString self(s("ab"));
    self.push('p');
    self = *&self;
    EXPECT_EQ(drain(self), "pab");
}

TEST(SegmentedString, ToStringSharesAnUnreadSingleBody) {
    String body = s("hello");
    SegmentedString text(body);
    EXPECT_EQ(text.toString().impl(), body.impl());
    text.advance();
    String rest = text.toString();
    EXPECT_NE(rest.impl(), body.impl());
    EXPECT_EQ(narrow(rest), "ello");
    text.append(SegmentedSubstring(s(" world")));
    EXPECT_EQ(narrow(text.toString()), "ello world");
}

TEST(SegmentedString, LineCounting) {
    int lines = 0;
    SegmentedString counted(s("a\nb"));
    drain(counted, &lines);
    EXPECT_EQ(lines, 1);

    SegmentedString excluded(s("a\nb"));
    excluded.setExcludeLineNumbers();
    EXPECT_TRUE(excluded.excludeLineNumbers());
    drain(excluded, &lines);
    EXPECT_EQ(lines, 0);

    // With pieces queued, both the current piece and the queued ones stop counting.
    SegmentedString queued(s("\n\n"));
    queued.append(SegmentedSubstring(s("\n")));
    queued.setExcludeLineNumbers();
    drain(queued, &lines);
    EXPECT_EQ(lines, 0);

    // A line feed as the last unit of a piece goes through the slow step.
    SegmentedString last(s("x\n"));
    last.append(SegmentedSubstring(s("\n")));
    drain(last, &lines);
    EXPECT_EQ(lines, 2);

    // Pushed units never count.
    SegmentedString pushed(s("a"));
    pushed.push('\n');
    drain(pushed, &lines);
    EXPECT_EQ(lines, 0);
}

// The inline step inside a piece and the slow step at its last unit (or at a pushed unit) must
// count alike: every unit is checked as it is stepped over, with line feeds at both edges of
// short pieces, a piece that does not count, and a caller's count that does not start at 0.
TEST(SegmentedString, StepsAtPieceEdgesCountLikeStepsInside) {
    struct Piece {
        const char* text;
        bool counts;
    };
    const Piece pieces[] = {{"\n", true},     {"a\n", true},    {"\na", true}, {"\n\n\n", true},
                            {"\nb\n", false}, {"c\n\nd", true}, {"\n", false}, {"e", true}};
    SegmentedString text;
    std::string expected;
    std::vector<bool> counted;
    for (const Piece& piece : pieces) {
        SegmentedSubstring substring(s(piece.text));
        if (!piece.counts)
            substring.setExcludeLineNumbers();
        text.append(substring);
        for (const char* c = piece.text; *c; ++c) {
            expected.push_back(*c);
            counted.push_back(piece.counts);
        }
    }
    // Two pushed line feeds first: read, never counted.
    text.push('\n');
    text.push('\n');
    expected.insert(0, "\n\n");
    counted.insert(counted.begin(), 2, false);

    int lines = 7;
    int modelLines = 7;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_FALSE(text.isEmpty()) << "unit " << i;
        ASSERT_EQ(*text, expected[i]) << "unit " << i;
        ASSERT_EQ(text.length(), expected.size() - i) << "unit " << i;
        modelLines += expected[i] == '\n' && counted[i];
        text.advance(lines);
        ASSERT_EQ(lines, modelLines) << "unit " << i;
    }
    EXPECT_TRUE(text.isEmpty());
    text.advance(lines); // past the end: nothing changes
    EXPECT_EQ(lines, modelLines);
    EXPECT_TRUE(text.isEmpty());
}

TEST(SegmentedString, SelfAppendAndPrependDoubleTheText) {
    SegmentedString text(s("ab"));
    text.append(SegmentedSubstring(s("cd")));
    text.append(text);
    EXPECT_EQ(narrow(text.toString()), "abcdabcd");
    text.advance();
    text.prepend(text);
    EXPECT_EQ(drain(text), "bcdabcdbcdabcd");
}

TEST(SegmentedString, ClearEmptiesEverything) {
    SegmentedString text(s("ab"));
    text.append(SegmentedSubstring(s("cd")));
    text.push('z');
    text.clear();
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(text.length(), 0u);
    text.append(SegmentedSubstring(s("q")));
    EXPECT_EQ(drain(text), "q");
}

// The model: the unread units in reading order, each with whether it counts as a line.
struct Model {
    std::u16string pushed;
    std::vector<std::pair<char16_t, bool>> units;

    void check(const SegmentedString& text) const {
        ASSERT_EQ(text.length(), pushed.size() + units.size());
        ASSERT_EQ(text.isEmpty(), pushed.empty() && units.empty());
        if (!text.isEmpty()) {
            ASSERT_EQ(*text, pushed.empty() ? units.front().first : pushed.front());
        }
    }
    std::u16string text() const {
        std::u16string out = pushed;
        for (auto& unit : units)
            out.push_back(unit.first);
        return out;
    }
};

struct Random {
    std::mt19937 engine{12345};
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); }
    String piece() {
        static const char alphabet[] = "ab\n";
        std::string text;
        for (int n = below(6); n; --n)
            text.push_back(alphabet[below(3)]);
        return String(text.c_str());
    }
};

void appendUnits(std::vector<std::pair<char16_t, bool>>& units, const String& piece, size_t at) {
    std::vector<std::pair<char16_t, bool>> inserted;
    for (unsigned i = 0; i < piece.length(); ++i)
        inserted.emplace_back(piece[i], true);
    units.insert(units.begin() + at, inserted.begin(), inserted.end());
}

// Another string with a model of its own: a few pieces, partly read, maybe not counting.
void makeOther(Random& random, SegmentedString& other, Model& model) {
    for (int n = random.below(4); n; --n) {
        String piece = random.piece();
        appendUnits(model.units, piece, model.units.size());
        other.append(SegmentedSubstring(piece));
    }
    if (random.below(3) == 0 && !model.units.empty()) {
        other.advance();
        model.units.erase(model.units.begin());
    }
    if (random.below(4) == 0) {
        other.setExcludeLineNumbers();
        for (auto& unit : model.units)
            unit.second = false;
    }
    if (random.below(4) == 0)
        other.push('p'); // not taken by append or prepend
}

TEST(SegmentedString, RandomOperationsAgreeWithAModelReader) {
    Random random;
    for (int round = 0; round < 200; ++round) {
        SegmentedString text;
        Model model;
        int lines = 0;
        int modelLines = 0;
        for (int step = 0; step < 300; ++step) {
            switch (random.below(12)) {
            case 0: {
                String piece = random.piece();
                text.append(SegmentedSubstring(piece));
                appendUnits(model.units, piece, model.units.size());
                break;
            }
            case 1: {
                String piece = random.piece();
                text.prepend(SegmentedSubstring(piece));
                appendUnits(model.units, piece, 0);
                break;
            }
            case 2:
            case 3: {
                SegmentedString other;
                Model otherModel;
                makeOther(random, other, otherModel);
                if (random.below(2)) {
                    text.append(other);
                    model.units.insert(model.units.end(), otherModel.units.begin(),
                                       otherModel.units.end());
                } else {
                    text.prepend(other);
                    model.units.insert(model.units.begin(), otherModel.units.begin(),
                                       otherModel.units.end());
                }
                break;
            }
            case 4:
                if (model.pushed.size() < 2) {
                    char16_t c = random.below(2) ? u'\n' : u'P';
                    text.push(c);
                    model.pushed.push_back(c);
                }
                break;
            case 5:
                text.setExcludeLineNumbers();
                for (auto& unit : model.units)
                    unit.second = false;
                break;
            case 6: {
                // Go on with a copy; the original is cleared first so that nothing of it
                // can still be read through the copy.
                SegmentedString copy(text);
                text.clear();
                text = copy;
                break;
            }
            case 7:
                ASSERT_EQ(
                    std::u16string(reinterpret_cast<const char16_t*>(text.toString().characters()),
                                   text.length()),
                    model.text());
                break;
            default:
                for (int n = random.below(4); n; --n) {
                    if (text.isEmpty())
                        break;
                    if (!model.pushed.empty()) {
                        model.pushed.erase(0, 1);
                    } else {
                        modelLines +=
                            model.units.front().first == u'\n' && model.units.front().second;
                        model.units.erase(model.units.begin());
                    }
                    text.advance(lines);
                }
                break;
            }
            model.check(text);
            ASSERT_EQ(lines, modelLines) << "round " << round << " step " << step;
        }
    }
}

} // namespace
