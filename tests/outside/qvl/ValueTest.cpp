// The value word, the number conversions (against node as the oracle) and the heap's marks.
#include "qvl/ArgList.h"
#include "qvl/ExecState.h"
#include "qvl/Heap.h"
#include "qvl/JSCell.h"
#include "qvl/JSGlobalData.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSObject.h"
#include "qvl/JSString.h"
#include "qvl/JSValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Qvl;

namespace {

// Checks how values are packed into words, how numbers convert to integers and to and from text,
// and which cells a collection keeps. Two tests send the same doubles or texts to node through a
// shell and compare its printed answers, in order, with the engine's; they fail with a message
// when node does not answer. The heap tests count cells around collect, and one reads the mark
// bits straight from memory, so it depends on the block layout. The fixture needs no global
// object: exec is made from the global data alone.
class ValueTest : public testing::Test {
protected:
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    ExecState exec{globalData.get()};
};

TEST_F(ValueTest, IntegerWordsAndImmediates) {
    // A small integer n is kept in the word itself as 2n + 1, so 1 gives 0x3 and -1 gives all
    // ones. That leaves room from -2^30 to 2^30 - 1, and one step beyond either end needs a number
    // cell. The least, -2^30, gives 0x80000001 with its sign spread over the full word.
    struct Case {
        int64_t n;
        uintptr_t word; // 0: a number cell
    } cases[] = {
        {0, 0x1},
        {1, 0x3},
        {-1, ~uintptr_t(0)},
        {(1 << 30) - 1, 0x7FFFFFFF},
        {-(1 << 30), uintptr_t(intptr_t(int32_t(0x80000001)))},
        {1 << 30, 0},
        {-(1 << 30) - 1, 0},
        {INT32_MAX, 0},
        {INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        JSValue v = jsNumber(&exec, static_cast<int32_t>(c.n));
        if (c.word) {
            EXPECT_EQ(v.word(), c.word);
            EXPECT_TRUE(v.isImmediateInt());
        } else {
            EXPECT_TRUE(v.isCell());
        }
        EXPECT_TRUE(v.isNumber());
        EXPECT_EQ(v.uncheckedGetNumber(), double(c.n));
        // The double overload has to choose the same form as the integer one. For a cell both
        // sides are false, since its address is never the 0 that stands for it in the table.
        EXPECT_EQ(jsNumber(&exec, double(c.n)).word() == c.word, c.word != 0);
    }
    EXPECT_TRUE(jsNumber(&exec, -0.0).isCell()) << "-0 keeps its sign in a cell";
    EXPECT_TRUE(jsNumber(&exec, 0.5).isCell());

    // These words are even, so they cannot be taken for integers, and they have bit 1 set, which
    // the address of a 64-byte cell never has.
    EXPECT_EQ(jsNull().word(), 0x2u);
    EXPECT_EQ(jsBoolean(false).word(), 0x6u);
    EXPECT_EQ(jsBoolean(true).word(), 0x16u);
    EXPECT_EQ(jsUndefined().word(), 0xAu);
    EXPECT_TRUE(JSValue().isEmpty());
    for (JSValue v : {jsNull(), jsUndefined(), jsBoolean(true), jsBoolean(false)}) {
        EXPECT_FALSE(v.isCell());
        EXPECT_FALSE(v.isNumber());
        EXPECT_FALSE(v.isImmediateInt());
    }
    EXPECT_TRUE(jsNull().isUndefinedOrNull());
    EXPECT_TRUE(jsUndefined().isUndefinedOrNull());
    EXPECT_FALSE(jsBoolean(false).isUndefinedOrNull());
}

TEST_F(ValueTest, ToUInt32OfWordsAndCells) {
    // One column serves both conversions, as they yield the same 32 bits: 4294967295 unsigned is
    // -1 signed. Numbers are cut toward zero and then taken modulo 2^32, so -1.5 becomes -1 and
    // 4294967301 becomes 5.
    struct Case {
        JSValue value;
        uint32_t expected;
    } cases[] = {
        {jsNumber(&exec, -1), 4294967295u},
        {jsNumber(&exec, JSValue::minImmediateInt), 0xC0000000u},
        {jsNumber(&exec, JSValue::maxImmediateInt), 0x3FFFFFFFu},
        {jsBoolean(true), 1},
        {jsBoolean(false), 0},
        {jsNull(), 0},
        {jsUndefined(), 0},
        {jsNumber(&exec, 4294967295.0), 4294967295u},
        {jsNumber(&exec, 4294967296.0 + 5), 5},
        {jsNumber(&exec, -1.5), 4294967295u},
        {jsNumber(&exec, 3.75), 3},
        {jsString(&exec, " 0x10 "), 16},
        {jsString(&exec, "-2"), 4294967294u},
        {jsString(&exec, "x"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.word());
        EXPECT_EQ(c.value.toUInt32(&exec), c.expected);
        EXPECT_EQ(c.value.toInt32(&exec), static_cast<int32_t>(c.expected));
    }
}

// The doubles as node reads them back from their bits: x|0 and x>>>0 for each.
std::vector<std::pair<std::string, std::string>>
nodeConversions(const std::vector<double>& values) {
    // The doubles travel as bit patterns and not as decimal text, so -0 and the smallest
    // subnormals reach node unchanged by printing and parsing.
    std::string list;
    for (double d : values) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        char hex[20];
        // Sixteen digits with the highest first, the order readDoubleBE expects: 1.5 goes as
        // 3ff8000000000000.
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
        list += std::string(list.empty() ? "" : ",") + "'" + hex + "'";
    }
    std::string script = "for (const h of [" + list +
                         "]) { const x = Buffer.from(h, 'hex').readDoubleBE(0);"
                         " console.log((x|0) + ' ' + (x>>>0)); }";
    // The shell sees the script in double quotes, so the script itself uses single quotes. Error
    // output is dropped; a missing node shows up as too few results.
    std::string command = "node -e \"" + script + "\" 2>/dev/null";
    std::vector<std::pair<std::string, std::string>> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char line[128];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        // In "-1 4294967295" the space is at 2 and the line end at 13, so the second part is the
        // 13 - 2 - 1 = 10 characters from 3 on.
        size_t space = s.find(' ');
        size_t end = s.find('\n');
        out.emplace_back(s.substr(0, space), s.substr(space + 1, end - space - 1));
    }
    pclose(pipe);
    return out;
}

TEST_F(ValueTest, ToInt32AndToUInt32OfDoublesMatchNode) {
    // Many values sit around the limits of 32 bits, where cutting and wrapping both show: p32 -
    // 0.5 is first cut to 4294967295 and so reads as -1 signed, while p32 + 0.5 becomes 0.
    const double p31 = 2147483648.0;
    const double p32 = 4294967296.0;
    std::vector<double> values = {NAN,
                                  -NAN,
                                  0.0,
                                  -0.0,
                                  INFINITY,
                                  -INFINITY,
                                  p31,
                                  -p31,
                                  p31 - 1,
                                  -p31 - 1,
                                  p31 + 0.5,
                                  -p31 - 0.5,
                                  p32,
                                  -p32,
                                  p32 + 0.5,
                                  p32 - 0.5,
                                  -p32 + 0.5,
                                  -p32 - 0.5,
                                  p32 + 1,
                                  1e20,
                                  -1e20,
                                  1e300,
                                  4.9e-324,
                                  -4.9e-324,
                                  2.2250738585072009e-308,
                                  0.9999999999999999,
                                  -0.5,
                                  1.5,
                                  -1.5,
                                  9007199254740993.0,
                                  18446744073709551616.0,
                                  6.02e23,
                                  123456789012.75};
    auto expected = nodeConversions(values);
    ASSERT_EQ(expected.size(), values.size())
        << "node did not answer: install Debian's nodejs (scripts/packages.txt) to run this test";
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "value " << values[i]);
        bool ok;
        EXPECT_EQ(std::to_string(toInt32SlowCase(values[i], ok)), expected[i].first);
        EXPECT_EQ(std::to_string(toUInt32SlowCase(values[i], ok)), expected[i].second);
        JSValue number = jsNumber(&exec, values[i]);
        EXPECT_EQ(std::to_string(number.toInt32(&exec)), expected[i].first);
        EXPECT_EQ(std::to_string(number.toUInt32(&exec)), expected[i].second);
    }
}

TEST_F(ValueTest, SlowCaseTellsWhetherTheDoubleWasExact) {
    // ok says whether the result equals the double given. -1 survives as a signed integer but
    // turns into 4294967295 unsigned; 2147483648 wraps to -2147483648 signed, and NaN becomes 0.
    bool ok;
    toUInt32SlowCase(7, ok);
    EXPECT_TRUE(ok);
    toUInt32SlowCase(-1, ok);
    EXPECT_FALSE(ok);
    toInt32SlowCase(-1, ok);
    EXPECT_TRUE(ok);
    toInt32SlowCase(2147483648.0, ok);
    EXPECT_FALSE(ok);
    toInt32SlowCase(NAN, ok);
    EXPECT_FALSE(ok);
}

TEST_F(ValueTest, NumberTextAndStringNumbers) {
    // Several pairs sit where the notation changes: 1e20 is still written out and 1e21 takes an
    // exponent, 0.000001 is written out and 1e-7 is not. Minus zero loses its sign in text.
    struct Case {
        double number;
        const char* text;
    } cases[] = {{0, "0"},
                 {-0.0, "0"},
                 {1.5, "1.5"},
                 {-42, "-42"},
                 {1e21, "1e+21"},
                 {1e20, "100000000000000000000"},
                 {1e-7, "1e-7"},
                 {0.000001, "0.000001"},
                 {NAN, "NaN"},
                 {-INFINITY, "-Infinity"},
                 {123.456, "123.456"},
                 {2.5e-10, "2.5e-10"}};
    for (const Case& c : cases)
        EXPECT_EQ(numberToUString(c.number), UString(c.text)) << c.text;
    EXPECT_EQ(stringToNumber(UString("")), 0);
    EXPECT_EQ(stringToNumber(UString("  12.5e1\n")), 125);
    EXPECT_EQ(stringToNumber(UString("-Infinity")), -INFINITY);
    EXPECT_TRUE(std::isnan(stringToNumber(UString("1x"))));
    EXPECT_TRUE(std::isnan(stringToNumber(UString("0x"))));
    // A sign after a sign is no number; hexadecimal rounds once, not at every digit.
    EXPECT_TRUE(std::isnan(stringToNumber(UString("+-1"))));
    EXPECT_TRUE(std::isnan(stringToNumber(UString("+-0"))));
    // Doubles just above 2^60 are 256 apart, and the low 0x81 is 129, just over half, so the value
    // goes up. Rounding after each digit would first drop the 8 as a tie and then lose the 1,
    // giving 2^60.
    EXPECT_EQ(stringToNumber(UString("0x1000000000000081")), 0x1p60 + 256);
}

// Number text as node reads it: each text goes as its UTF-16 units in hexadecimal through a
// file, and comes back as the bits of Number(text). Empty when node does not answer.
std::vector<uint64_t> nodeNumbersOfTexts(const std::vector<std::u16string>& texts) {
    std::vector<uint64_t> out;
    // mkstemp writes the chosen name over the X characters, so path has to be a writable array.
    char path[] = "/tmp/qvl-number-text-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return out;
    FILE* file = fdopen(fd, "w");
    for (const std::u16string& text : texts) {
        // The leading s marks a real entry, so empty text still has a line of its own, while the
        // script skips the empty piece after the last line end. Four digits for each unit keep a
        // line end inside a text from splitting its line: the text 1 goes as s0031.
        std::fputc('s', file);
        for (char16_t unit : text)
            std::fprintf(file, "%04x", static_cast<unsigned>(unit));
        std::fputc('\n', file);
    }
    // Closing writes out what is still buffered, which has to happen before node reads the file;
    // it also closes fd, which the stream took over.
    std::fclose(file);
    std::string script =
        "const l = require('fs').readFileSync(0, 'latin1').split('\\n');"
        "for (const x of l) { if (x[0] !== 's') continue; let t = '';"
        " for (let i = 1; i < x.length; i += 4) t += String.fromCharCode(parseInt(x.substr(i, 4), "
        "16));"
        " const b = Buffer.alloc(8); b.writeDoubleBE(Number(t)); console.log(b.toString('hex')); }";
    std::string command = "node -e \"" + script + "\" 2>/dev/null < " + path;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe) {
        char line[64];
        while (std::fgets(line, sizeof line, pipe))
            out.push_back(std::strtoull(line, nullptr, 16));
        pclose(pipe);
    }
    std::remove(path);
    return out;
}

// Texts of every shape ToNumber meets: signs (one, two, none), white space of each kind and
// lookalikes that are none, decimal literals with and without points and exponents, range
// limits, Infinity spellings, hexadecimal of every length (rounding ties, sticky digits far
// below the last kept bit, overflow) and empty text. Binary and octal prefixes are left out:
// they came to the language after the edition this engine follows.
std::vector<std::u16string> numberTexts() {
    auto u16 = [](const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); };
    // Among the hexadecimal ones, 0x20000000000001 is 2^53 + 1, halfway between two doubles, and
    // goes to the even one, 2^53; 0x20000000000003 is halfway too but goes up to 2^53 + 4.
    std::vector<std::string> bodies = {"0",
                                       "1",
                                       "00012",
                                       "1.5",
                                       ".5",
                                       "5.",
                                       ".",
                                       "1.e5",
                                       ".e5",
                                       "1e",
                                       "1e+",
                                       "1e-",
                                       "e5",
                                       "1e5",
                                       "1E5",
                                       "1e+5",
                                       "1e-5",
                                       "1e+-5",
                                       "1e5.5",
                                       "1..2",
                                       "1-2",
                                       "1+2",
                                       "12e3e4",
                                       "0.0000001",
                                       "123456789012345678901234567890",
                                       "9007199254740993",
                                       "1e308",
                                       "1e309",
                                       "1.7976931348623157e308",
                                       "1.7976931348623158e308",
                                       "1.7976931348623159e308",
                                       "2e-324",
                                       "3e-324",
                                       "4.9e-324",
                                       "1e-400",
                                       "2.2250738585072011e-308",
                                       "0e99999",
                                       "1e99999999999",
                                       "Infinity",
                                       "infinity",
                                       "INFINITY",
                                       "Inf",
                                       "inf",
                                       "Infinityx",
                                       "Infinity1",
                                       "NaN",
                                       "nan",
                                       "0x10",
                                       "0X1f",
                                       "0xaBcD",
                                       "0x",
                                       "0xg",
                                       "0x1g",
                                       "0x.5",
                                       "0x1p3",
                                       "0x-1",
                                       "0x+1",
                                       "00x1",
                                       "1_000",
                                       "x",
                                       "1x",
                                       "--1",
                                       "+",
                                       "-",
                                       "",
                                       "0x1000000000000081",
                                       "0x20000000000001",
                                       "0x20000000000003",
                                       "0x20000000000002",
                                       "0x1fffffffffffff",
                                       "0x3ffffffffffffe",
                                       "0xfffffffffffff800",
                                       "0xfffffffffffffc00",
                                       "0xfffffffffffffbff",
                                       "0x10000000000000800",
                                       "0x10000000000000801",
                                       "0x100000000000008000000000000000000001"};
    // Hexadecimal of every length up to past the double range, from a fixed generator, and
    // halfway cases with a last non-zero digit ever further down.
    uint32_t seed = 12345;
    // The fixed start gives the same texts in every run. Bits 16 to 30 are handed out, since the
    // low bits of such a generator repeat after a few steps.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    const char* hexDigits = "0123456789abcdefABCDEF";
    // Lengths go one by one to 40 and then by sevens up to 264, past the 256 digits that a finite
    // double can have: 16^256 is 2^1024.
    for (int length = 1; length <= 270; length += length < 40 ? 1 : 7) {
        std::string digits;
        for (int i = 0; i < length; ++i)
            digits += hexDigits[next() % 22];
        bodies.push_back("0x" + digits);
        bodies.push_back("0x" + std::string(size_t(length), 'f'));
        // The 1 and thirteen zeros fill the 53 bits a double keeps, and the 8 is exactly half of
        // the last one. The final 1, far below, tips the balance, so the value must round up
        // however distant that digit is.
        if (length >= 2)
            bodies.push_back("0x1" + std::string(13, '0') + "8" + std::string(size_t(length), '0') +
                             "1");
    }
    bodies.push_back("0x" + std::string(300, '0') + "1");
    // This is 2^1020 and still finite; the 257 digits of f that follow go beyond the range to
    // Infinity.
    bodies.push_back("0x1" + std::string(255, '0'));
    bodies.push_back("0xf" + std::string(256, 'f'));

    std::vector<std::u16string> texts;
    // No sign, one plus or one minus can begin a decimal number; the doubled signs have to give
    // NaN whatever follows.
    for (const char* sign : {"", "+", "-", "+-", "-+", "++", "--"})
        for (const std::string& body : bodies)
            texts.push_back(u16(sign + body));
    // In the last row, U+200B, U+0085 and U+2060 are not white space to ECMAScript, so they turn a
    // number into NaN, where real white space at either end is trimmed.
    const std::u16string spaces[] = {u" ",      u"\t",     u"\n",     u"\v",     u"\f",
                                     u"\r",     u"\u00a0", u"\ufeff", u"\u1680", u"\u2000",
                                     u"\u200a", u"\u2028", u"\u2029", u"\u202f", u"\u205f",
                                     u"\u3000", u"\u180e", u"\u200b", u"\u0085", u"\u2060"};
    for (const std::u16string& space : spaces) {
        texts.push_back(space);
        for (const char* body : {"1", "-2.5e3", "0x1F", "-Infinity", "1 2", "+-1"}) {
            texts.push_back(space + u16(body));
            texts.push_back(u16(body) + space);
            texts.push_back(space + space + u16(body) + space);
        }
    }
    texts.push_back(u"\u0661");
    texts.push_back(u"1\u0000");
    return texts;
}

TEST_F(ValueTest, NumberTextMatchesNode) {
    std::vector<std::u16string> texts = numberTexts();
    std::vector<uint64_t> expected = nodeNumbersOfTexts(texts);
    ASSERT_EQ(expected.size(), texts.size())
        << "node did not answer: install Debian's nodejs (scripts/packages.txt) to run this test";
    int failures = 0;
    for (size_t i = 0; i < texts.size() && failures < 20; ++i) {
        UString text(reinterpret_cast<const UChar*>(texts[i].data()),
                     static_cast<int>(texts[i].size()));
        double value = stringToNumber(text);
        double oracle;
        std::memcpy(&oracle, &expected[i], 8);
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        // NaN has many bit patterns, so any NaN will do. All else must match bit for bit, which
        // also tells -0 from 0, as a comparison with == would not.
        bool same = std::isnan(oracle) ? std::isnan(value) : bits == expected[i];
        if (!same) {
            ++failures;
            std::string ascii(texts[i].begin(), texts[i].end());
            ADD_FAILURE() << "text \"" << ascii << "\" (" << texts[i].size() << " units): got "
                          << value << ", node " << oracle;
        }
    }
}

TEST_F(ValueTest, MarkSetsTheBitOfTheCellsPosition) {
    // A fresh heap hands out positions in address order from the first block.
    std::vector<JSCell*> cells;
    // The half makes each number need a cell, where whole ones this small would be immediates.
    // Seventy cells reach into the third word of marks.
    for (int i = 0; i < 70; ++i)
        cells.push_back(jsNumberCell(&exec, i + 0.5).asCell());
    // Blocks start at multiples of 64 KiB, so clearing the low 16 bits of a cell's address finds
    // its block. The marks lie 65000 bytes into it; the test repeats that layout and has to change
    // along with it.
    uintptr_t block = reinterpret_cast<uintptr_t>(cells[0]) & ~uintptr_t(0xFFFF);
    auto* bitmap = reinterpret_cast<uint32_t*>(block + 65000);
    // The word is position / 32 and the bit is the remainder: 69 is 2 * 32 + 5.
    struct Case {
        int position;
        int word;
        int bit;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {31, 0, 31}, {32, 1, 0}, {33, 1, 1}, {69, 2, 5}};
    for (const Case& c : cases) {
        JSCell* cell = cells[size_t(c.position)];
        // Cells are 64 bytes each, so position 69 begins at byte 4416. If the heap had handed them
        // out in another order, the expected bits would mean nothing, so the test ends here.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(cell) - block, uintptr_t(c.position) * 64);
        // Marks left by earlier rounds are wiped, all 32 words of 4 bytes, so that a single set
        // bit is left to find.
        std::memset(bitmap, 0, 32 * 4);
        EXPECT_FALSE(cell->marked());
        cell->mark();
        EXPECT_TRUE(cell->marked());
        for (int w = 0; w < 32; ++w)
            EXPECT_EQ(bitmap[w], w == c.word ? 1u << c.bit : 0u) << "position " << c.position;
    }
}

TEST_F(ValueTest, CollectionKeepsProtectedAndReachableCells) {
    JSObject* kept = JSObject::create(&exec, jsNull());
    JSObject* child = JSObject::create(&exec, jsNull());
    JSValue text = jsString(&exec, "held by a property");
    child->putDirect(Identifier(&exec, "text"), text);
    kept->putDirect(Identifier(&exec, "child"), child);
    JSValue lost = jsString(&exec, "garbage");
    (void)lost;
    Heap& heap = globalData->heap();
    heap.protect(kept);
    heap.protect(kept);
    // Counts the four cells made above along with what the heap already held. The locals that
    // point to them are not roots: the collection takes lost although its variable is still in
    // scope.
    size_t before = heap.objectCount();
    heap.collect();
    EXPECT_EQ(heap.objectCount(), before - 1) << "only the unreachable string goes";
    // Reading through child to its text shows that marking followed both links down from the
    // protected object.
    EXPECT_EQ(asObject(kept->get(&exec, Identifier(&exec, "child")))
                  ->get(&exec, Identifier(&exec, "text"))
                  .toString(&exec),
              UString("held by a property"));

    heap.unprotect(kept);
    heap.collect();
    EXPECT_EQ(heap.objectCount(), before - 1) << "still protected once";
    heap.unprotect(kept);
    heap.collect();
    // With the last protection gone, kept, child and the text follow the lost string, so the
    // pointers above must not be used from here on.
    EXPECT_EQ(heap.objectCount(), before - 4);
}

TEST_F(ValueTest, LargeArgumentBuffersAreRoots) {
    Heap& heap = globalData->heap();
    size_t before = heap.objectCount();
    {
        MarkedArgumentBuffer args;
        // Twelve arguments are enough for the buffer to enter itself in the heap's set, where the
        // collector finds its values. Nothing else leads to these strings.
        for (int i = 0; i < 12; ++i)
            args.append(jsString(&exec, "argument"));
        EXPECT_EQ(heap.markListSet().size(), 1u);
        heap.collect();
        EXPECT_EQ(heap.objectCount(), before + 12);
        EXPECT_EQ(args.at(11).toString(&exec), UString("argument"));
        EXPECT_TRUE(args.at(12).isUndefined());
    }
    // The buffer has to leave the set when it is destroyed; otherwise the next collection would go
    // through an object that no longer exists.
    EXPECT_TRUE(heap.markListSet().isEmpty());
    heap.collect();
    EXPECT_EQ(heap.objectCount(), before);
}

} // namespace
