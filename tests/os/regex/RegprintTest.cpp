// Golden output of the regex debug printer over hand-built compiled records.
#include "regex/regprint.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::string dump(const regprogram& prog) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    regexpr expr{&prog};
    regprint(&expr, out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// A 256-entry category table; categories() points at the entry of character 0.
struct Categories {
    std::array<unsigned char, 256> table{};
    void set(int c, unsigned char category) { table[static_cast<size_t>(c + 128)] = category; }
    const unsigned char* pointer() const { return table.data() + 128; }
};

struct Program {
    std::vector<regop_t> strip;
    Categories categories;
    regprogram prog{};

    explicit Program(std::vector<regop_t> ops) : strip(std::move(ops)) {
        prog.nstates = static_cast<long>(strip.size());
        prog.ncategories = 1;
        prog.categories = categories.pointer();
        prog.strip = strip.data();
    }
};

regop_t op(uint32_t code, uint32_t operand = 0) {
    return regop_make(code, operand);
}

} // namespace

TEST(Regprint, HeaderWithEveryFlagAndCountedMustString) {
    Program p({op(REGOP_END), op(REGOP_CHAR, 'x'), op(REGOP_END)});
    p.prog.first = 1;
    p.prog.last = 2;
    p.prog.flags = REGPROG_USEBOL | REGPROG_USEEOL | REGPROG_BAD;
    p.prog.nsub = 2;
    p.prog.must = "abcdef"; // only the first mlen bytes belong to the substring
    p.prog.mlen = 3;
    p.prog.backrefs = 1;
    p.prog.nplus = 1;
    EXPECT_EQ(dump(p.prog), "3 states, 1 categories, first 1 last 2, USEBOL, USEEOL, BAD, nsub=2, "
                            "must(3) `abc', backrefs, nplus 1\n"
                            "x\n"
                            "cc0#256\n");
}

TEST(Regprint, MustStringWithEmbeddedNulIsPrintedByLength) {
    static const char must[] = {'a', '\0', 'b'};
    Program p({op(REGOP_END), op(REGOP_END)});
    p.prog.must = must;
    p.prog.mlen = 3;
    EXPECT_EQ(dump(p.prog), "2 states, 1 categories, first 0 last 0, must(3) `a\0b'\n"
                            "\n"
                            "cc0#256\n"s);
}

TEST(Regprint, MinimalHeaderLeavesOutUnsetParts) {
    Program p({op(REGOP_END), op(REGOP_END)});
    p.prog.nsub = 0;
    p.prog.nplus = -3; // only a positive count is shown
    EXPECT_EQ(dump(p.prog), "2 states, 1 categories, first 0 last 0\n\ncc0#256\n");
}

TEST(Regprint, MissingInitialEnd) {
    Program p({op(REGOP_CHAR, 'a'), op(REGOP_CHAR, 'b'), op(REGOP_END)});
    EXPECT_EQ(dump(p.prog), "3 states, 1 categories, first 0 last 0\n"
                            "missing initial OEND!\n"
                            "b\n"
                            "cc0#256\n");
}

TEST(Regprint, EveryOperationAndItsPartnerRules) {
    std::array<unsigned char, 256> members{};
    for (int c : {'a', 'b', 'c', 'x'})
        members[c] |= 1;
    members['q'] |= 2; // a second set shares the table under another mask
    regcharset sets[] = {{members.data(), 1}, {members.data(), 2}};

    Program p({
        op(REGOP_END),
        op(REGOP_BOL),              // 1  ^
        op(REGOP_CHAR, 'a'),        // 2  a
        op(REGOP_CHAR, '*'),        // 3  \*
        op(REGOP_CHAR, ' '),        // 4  "\ " then the gap
        op(REGOP_CHAR, 200),        // 5  \310
        op(REGOP_ANY),              // 6  .
        op(REGOP_SET, 0),           // 7  [(0)a-cx]
        op(REGOP_BACKREF_OPEN, 1),  // 8
        op(REGOP_BACKREF_CLOSE, 1), // 9
        op(REGOP_PLUS_OPEN, 2),     // 10 partner 12 closes it
        op(REGOP_SET, 1),           // 11 [(1)q]
        op(REGOP_PLUS_CLOSE, 2),    // 12 partner 10 opens it
        op(REGOP_PLUS_OPEN, 5),     // 13 partner 18 is no plus close
        op(REGOP_OPT_OPEN, 2),      // 14 partner 16
        op(REGOP_EOL),              // 15 $
        op(REGOP_OPT_CLOSE, 2),     // 16 partner 14
        op(REGOP_OPT_CLOSE, 4),     // 17 partner 13 is no optional open
        op(REGOP_OPT_OPEN, 1),      // 18 partner 19 is no optional close
        op(REGOP_GROUP_OPEN, 1),    // 19
        op(REGOP_GROUP_CLOSE, 1),   // 20
        op(REGOP_ALT_OPEN, 2),      // 21 partner 23 is a second-kind branch
        op(REGOP_ALT_BRANCH1, 1),   // 22 partner 21 is the open
        op(REGOP_ALT_BRANCH2, 2),   // 23 partner 25 is the close
        op(REGOP_ALT_BRANCH1, 2),   // 24 partner 22 is a first-kind branch
        op(REGOP_ALT_CLOSE, 1),     // 25 partner 24 is a first-kind branch
        op(REGOP_ALT_OPEN, 1),      // 26 partner 27 is not
        op(REGOP_ALT_BRANCH1, 7),   // 27 partner 20 is not
        op(REGOP_ALT_BRANCH2, 20),  // 28 partner 48 lies past the strip
        op(REGOP_ALT_CLOSE, 1),     // 29 partner 28 is not a first-kind branch
        op(REGOP_WORD_BEGIN),       // 30
        op(REGOP_WORD_END),         // 31
        op(21, 5),                  // 32 unknown code: negative as a signed word
        op(0, 7),                   // 33 unknown code 0
        op(REGOP_ALT_BRANCH2, 1),   // 34 partner 35 is a second-kind branch
        op(REGOP_ALT_BRANCH2, 1),   // 35 partner 36 is the end, no branch
        op(REGOP_PLUS_CLOSE, 1),    // 36 partner 35 is no plus open
        op(REGOP_PLUS_CLOSE, 100),  // 37 partner lies before the strip
        op(REGOP_CHAR, 0),          // 38 NUL is no special
        op(REGOP_END),
    });
    p.prog.sets = sets;
    p.prog.nsets = 2;
    p.prog.setsize = 256;
    EXPECT_EQ(dump(p.prog),
              "40 states, 1 categories, first 0 last 0\n"
              "^a\\*\\  \\310.[(0)a-cx](\\<1><1>\\) (+[(1)q]+)(+<5>(? $?)<4>?)(?<1>((<1> "
              "<1>))<||| ><<1><7>||<20><1>> \\{\\}!-1476395008(5)!!0(7)!| |<1><1>+)"
              "<100>+)\\0\n"
              "cc0#256\n");
}

TEST(Regprint, SetIndexAndSizeAreBounded) {
    std::array<unsigned char, 256> members{};
    members['x'] = 1;
    members[255] = 1;
    members[0] = 1;
    members[1] = 1;
    regcharset sets[] = {{members.data(), 1}, {nullptr, 1}};
    Program p({op(REGOP_END), op(REGOP_SET, 0), op(REGOP_SET, 1), op(REGOP_SET, 5), op(REGOP_END)});
    p.prog.sets = sets;
    p.prog.nsets = 2;

    p.prog.setsize = 1000; // no table is longer than 256
    EXPECT_EQ(dump(p.prog), "5 states, 1 categories, first 0 last 0\n"
                            "[(0)\\0-\\1x\\377][(1)][(5)]\ncc0#256\n");
    p.prog.setsize = 100; // 'x' lies beyond the set size
    EXPECT_EQ(dump(p.prog), "5 states, 1 categories, first 0 last 0\n"
                            "[(0)\\0-\\1][(1)][(5)]\ncc0#256\n");
    p.prog.setsize = -4;
    EXPECT_EQ(dump(p.prog), "5 states, 1 categories, first 0 last 0\n"
                            "[(0)][(1)][(5)]\ncc0#256\n");
}

TEST(Regprint, LineBreakingCounter) {
    // Positions start at 2: a gap after every fifth position, a new line once more than 40
    // items have gone by.
    std::vector<regop_t> ops{op(REGOP_END)};
    ops.insert(ops.end(), 60, op(REGOP_CHAR, 'a'));
    ops.push_back(op(REGOP_END));
    Program p(ops);
    EXPECT_EQ(dump(p.prog), "62 states, 1 categories, first 0 last 0\n"
                            "aaaa aaaaa aaaaa aaaaa aaaaa aaaaa aaaaa aaaaa aaaaa\n"
                            "\taaaaa aaaaa aaaaa a\n"
                            "cc0#256\n");
}

TEST(Regprint, CategoriesSingleOnTheFirstLineOthersOnTheirOwn) {
    Program p({op(REGOP_END), op(REGOP_END)});
    p.prog.ncategories = 6;
    p.categories.set('a', 1); // one character: on the cc0 line
    p.categories.set(' ', 3); // the space stands for itself
    for (int c : {int('b'), int('c'), int('d'), -56})
        p.categories.set(c, 2); // -56 is the byte 200
    p.categories.set(-1, 4);    // 255 and 0 are neighbours in signed order
    p.categories.set(0, 4);
    // category 5 is empty and gets an empty line
    EXPECT_EQ(dump(p.prog), "2 states, 6 categories, first 0 last 0\n"
                            "\n"
                            "cc0#248, 1=a, 3= \n"
                            "cc2\t\\310b-d\n"
                            "cc4\t\\377-\\0\n"
                            "cc5\t\n");
}

TEST(Regprint, CategoryCountIsBoundedByTheByteRange) {
    Program p({op(REGOP_END), op(REGOP_END)});
    p.prog.ncategories = 1 << 30;
    std::string text = dump(p.prog);
    EXPECT_NE(text.find("cc255\t\n"), std::string::npos);
    EXPECT_EQ(text.find("cc256"), std::string::npos);
}

TEST(Regprint, StripsWithoutAnEnd) {
    // A strip that runs out is closed as if it had its end operation.
    Program p({op(REGOP_END), op(REGOP_CHAR, 'a')});
    EXPECT_EQ(dump(p.prog), "2 states, 1 categories, first 0 last 0\na\ncc0#256\n");

    p.prog.strip = nullptr;
    EXPECT_EQ(dump(p.prog), "2 states, 1 categories, first 0 last 0\n"
                            "missing initial OEND!\n\ncc0#256\n");

    p.prog.strip = p.strip.data();
    p.prog.nstates = 0;
    p.prog.categories = nullptr; // no table: no character is counted
    EXPECT_EQ(dump(p.prog), "0 states, 1 categories, first 0 last 0\n"
                            "missing initial OEND!\n\ncc0#0\n");
}

TEST(Regprint, NullHandleWritesNothing) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    regprint(nullptr, out);
    regexpr empty{nullptr};
    regprint(&empty, out);
    std::fclose(out);
    EXPECT_EQ(size, 0u);
    std::free(buffer);
}
