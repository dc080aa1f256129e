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
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Qvl;

namespace {

class ValueTest : public testing::Test {
protected:
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    ExecState exec{globalData.get()};
};

TEST_F(ValueTest, IntegerWordsAndImmediates) {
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
        EXPECT_EQ(jsNumber(&exec, double(c.n)).word() == c.word, c.word != 0);
    }
    EXPECT_TRUE(jsNumber(&exec, -0.0).isCell()) << "-0 keeps its sign in a cell";
    EXPECT_TRUE(jsNumber(&exec, 0.5).isCell());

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
    std::string list;
    for (double d : values) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        char hex[20];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
        list += std::string(list.empty() ? "" : ",") + "'" + hex + "'";
    }
    std::string script = "for (const h of [" + list +
                         "]) { const x = Buffer.from(h, 'hex').readDoubleBE(0);"
                         " console.log((x|0) + ' ' + (x>>>0)); }";
    std::string command = "node -e \"" + script + "\" 2>/dev/null";
    std::vector<std::pair<std::string, std::string>> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char line[128];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        size_t space = s.find(' ');
        size_t end = s.find('\n');
        out.emplace_back(s.substr(0, space), s.substr(space + 1, end - space - 1));
    }
    pclose(pipe);
    return out;
}

TEST_F(ValueTest, ToInt32AndToUInt32OfDoublesMatchNode) {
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
}

TEST_F(ValueTest, MarkSetsTheBitOfTheCellsPosition) {
    // A fresh heap hands out positions in address order from the first block.
    std::vector<JSCell*> cells;
    for (int i = 0; i < 70; ++i)
        cells.push_back(jsNumberCell(&exec, i + 0.5).asCell());
    uintptr_t block = reinterpret_cast<uintptr_t>(cells[0]) & ~uintptr_t(0xFFFF);
    auto* bitmap = reinterpret_cast<uint32_t*>(block + 65000);
    struct Case {
        int position;
        int word;
        int bit;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {31, 0, 31}, {32, 1, 0}, {33, 1, 1}, {69, 2, 5}};
    for (const Case& c : cases) {
        JSCell* cell = cells[size_t(c.position)];
        ASSERT_EQ(reinterpret_cast<uintptr_t>(cell) - block, uintptr_t(c.position) * 64);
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
    size_t before = heap.objectCount();
    heap.collect();
    EXPECT_EQ(heap.objectCount(), before - 1) << "only the unreachable string goes";
    EXPECT_EQ(asObject(kept->get(&exec, Identifier(&exec, "child")))
                  ->get(&exec, Identifier(&exec, "text"))
                  .toString(&exec),
              UString("held by a property"));

    heap.unprotect(kept);
    heap.collect();
    EXPECT_EQ(heap.objectCount(), before - 1) << "still protected once";
    heap.unprotect(kept);
    heap.collect();
    EXPECT_EQ(heap.objectCount(), before - 4);
}

TEST_F(ValueTest, LargeArgumentBuffersAreRoots) {
    Heap& heap = globalData->heap();
    size_t before = heap.objectCount();
    {
        MarkedArgumentBuffer args;
        for (int i = 0; i < 12; ++i)
            args.append(jsString(&exec, "argument"));
        EXPECT_EQ(heap.markListSet().size(), 1u);
        heap.collect();
        EXPECT_EQ(heap.objectCount(), before + 12);
        EXPECT_EQ(args.at(11).toString(&exec), UString("argument"));
        EXPECT_TRUE(args.at(12).isUndefined());
    }
    EXPECT_TRUE(heap.markListSet().isEmpty());
    heap.collect();
    EXPECT_EQ(heap.objectCount(), before);
}

} // namespace
