// The string hash against values computed independently by string_hash_vectors.py, and the
// properties callers rely on: bytes hash like their units, bodies cache the value, and the
// case-folding hash agrees with equalIgnoringCase.
#include "core/platform/text/StringHash.h"
#include "core/platform/text/String.h"
#include "core/platform/text/StringImpl.h"
#include "zarn/HashMap.h"
#include "zarn/HashSet.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <random>
#include <string>
#include <vector>

using namespace Tessaron;
// ICU declares its own UChar at global scope.
using Unit = Tessaron::UChar;

namespace {

struct HashVector {
    const char* name;
    std::vector<Unit> units;
    unsigned hash;
};

// Printed by tests/outside/core/platform/text/string_hash_vectors.py.
const HashVector hashVectors[] = {
    {"empty", {}, 0x04EC889EU},
    {"a", {0x0061}, 0xF095343BU},
    {"ab", {0x0061, 0x0062}, 0x1B7603E0U},
    {"abc", {0x0061, 0x0062, 0x0063}, 0xCC946882U},
    {"abcd", {0x0061, 0x0062, 0x0063, 0x0064}, 0x1FB41116U},
    {"#text", {0x0023, 0x0074, 0x0065, 0x0078, 0x0074}, 0x088B16EDU},
    {"#comment", {0x0023, 0x0063, 0x006F, 0x006D, 0x006D, 0x0065, 0x006E, 0x0074}, 0xEE7D8C79U},
    {"*", {0x002A}, 0xCE748BCEU},
    {"Content-Type",
     {0x0043, 0x006F, 0x006E, 0x0074, 0x0065, 0x006E, 0x0074, 0x002D, 0x0054, 0x0079, 0x0070,
      0x0065},
     0xA371A97DU},
    {"NUL unit", {0x0000}, 0x3D3ABF44U},
    {"two NUL units", {0x0000, 0x0000}, 0x0E6F6D50U},
    {"bytes 0x80 0xFF 0xE9", {0x0080, 0x00FF, 0x00E9}, 0xF0D181E0U},
    {"U+00E9 U+4E2D U+6587", {0x00E9, 0x4E2D, 0x6587}, 0xF6CDBD6AU},
    {"U+1F600 surrogate pair", {0xD83D, 0xDE00}, 0x5EDE40FEU},
    {"U+FFFF U+FFFF U+FFFF", {0xFFFF, 0xFFFF, 0xFFFF}, 0x92E11246U},
    {"the quick brown fox",
     {0x0074, 0x0068, 0x0065, 0x0020, 0x0071, 0x0075, 0x0069, 0x0063, 0x006B, 0x0020, 0x0062,
      0x0072, 0x006F, 0x0077, 0x006E, 0x0020, 0x0066, 0x006F, 0x0078, 0x0020, 0x006A, 0x0075,
      0x006D, 0x0070, 0x0073, 0x0020, 0x006F, 0x0076, 0x0065, 0x0072, 0x0020, 0x0074, 0x0068,
      0x0065, 0x0020, 0x006C, 0x0061, 0x007A, 0x0079, 0x0020, 0x0064, 0x006F, 0x0067},
     0xACD39B31U},
    {"mixes to zero", {0x0041, 0x0041, 0x7418, 0xFD9C}, 0x80000000U},
};

TEST(StringHash, MatchesIndependentlyComputedValues) {
    for (const HashVector& v : hashVectors) {
        SCOPED_TRACE(v.name);
        unsigned length = static_cast<unsigned>(v.units.size());
        EXPECT_EQ(StringImpl::computeHash(v.units.data(), length), v.hash);
        // A fresh body computes the same value on first use (the shared empty body may
        // already have done so).
        RefPtr<StringImpl> body = StringImpl::create(v.units.data(), length);
        if (length) {
            EXPECT_EQ(body->existingHash(), 0U);
        }
        EXPECT_EQ(body->hash(), v.hash);
    }
}

TEST(StringHash, AbcIsTheKnownValue) {
    EXPECT_EQ(StringImpl::computeHash("abc", 3), 0xCC946882U);
    EXPECT_EQ(String("abc").impl()->hash(), 0xCC946882U);
}

TEST(StringHash, BytesHashLikeTheirUnits) {
    // Bytes are units 0-255, never sign-extended.
    const char bytes[] = "caf\xE9 \x80\xFF!";
    unsigned length = sizeof(bytes) - 1;
    std::vector<Unit> units;
    for (unsigned i = 0; i < length; ++i)
        units.push_back(static_cast<unsigned char>(bytes[i]));
    for (unsigned n = 0; n <= length; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(StringImpl::computeHash(bytes, n), StringImpl::computeHash(units.data(), n));
        EXPECT_EQ(String(bytes, n).impl()->hash(), String(units.data(), n).impl()->hash());
    }
}

TEST(StringHash, StreamingHasherAgreesWithTheArrayForm) {
    for (const HashVector& v : hashVectors) {
        Zarn::StringHasher hasher;
        for (Unit u : v.units)
            hasher.addCharacter(u);
        EXPECT_EQ(hasher.hash(), v.hash) << v.name;
    }
    // The array form regroups the pair mix for speed; the streaming form mixes pair by pair as
    // written. Every length up to past the array form's two-pair turns, over units of every
    // size, bytes among them.
    std::mt19937 random(7);
    for (size_t length = 0; length <= 70; ++length) {
        for (int round = 0; round < 40; ++round) {
            std::vector<Unit> units(length);
            std::string bytes(length, '\0');
            for (size_t i = 0; i < length; ++i) {
                unsigned value = round % 2 ? random() & 0xFF : random() & 0xFFFF;
                units[i] = static_cast<Unit>(value);
                bytes[i] = static_cast<char>(value);
            }
            Zarn::StringHasher hasher;
            for (Unit u : units)
                hasher.addCharacter(u);
            ASSERT_EQ(StringImpl::computeHash(units.data(), static_cast<unsigned>(length)),
                      hasher.hash())
                << "length " << length << ", round " << round;
            if (round % 2) {
                ASSERT_EQ(StringImpl::computeHash(bytes.data(), static_cast<unsigned>(length)),
                          hasher.hash())
                    << "bytes, length " << length << ", round " << round;
            }
        }
    }
}

TEST(StringHash, CachedValueIsReused) {
    String s("cached");
    StringImpl* body = s.impl();
    unsigned first = body->hash();
    EXPECT_EQ(body->existingHash(), first);
    // A body made with a known hash keeps it as given: it is never recomputed.
    RefPtr<StringImpl> withHash = StringImpl::createWithHash("cached", 6, 0x12345678U);
    EXPECT_EQ(withHash->hash(), 0x12345678U);
    Unit units[] = {'x', 'y'};
    RefPtr<StringImpl> wide = StringImpl::createWithHash(units, 2, 0x0BADF00DU);
    EXPECT_EQ(wide->hash(), 0x0BADF00DU);
    EXPECT_TRUE(equal(wide.get(), "xy"));
}

TEST(StringHash, StringHashComparesText) {
    String a("Header");
    String b = String("Head") + String("er");
    EXPECT_NE(a.impl(), b.impl());
    EXPECT_EQ(StringHash::hash(a), StringHash::hash(b));
    EXPECT_TRUE(StringHash::equal(a, b));
    EXPECT_FALSE(StringHash::equal(a, String("header")));
}

TEST(CaseFoldingHash, EqualIgnoringCaseMeansEqualHash) {
    struct Pair {
        std::vector<Unit> a, b;
    };
    const Pair pairs[] = {
        {{'C', 'o', 'n', 't', 'e', 'n', 't', '-', 'T', 'y', 'p', 'e'},
         {'c', 'O', 'N', 'T', 'E', 'N', 'T', '-', 't', 'Y', 'P', 'E'}},
        {{0x00C9, 't', 0x00C9}, {0x00E9, 'T', 0x00E9}}, // Latin-1 letters
        {{0x0391, 0x03A3}, {0x03B1, 0x03C3}},           // Greek
        {{0x03C2}, {0x03C3}},                           // final sigma folds to sigma
        {{0x00B5}, {0x03BC}},                           // micro sign folds to mu
        {{0xD801, 0xDC00, 'a'}, {0xD801, 0xDC28, 'A'}}, // U+10400 and U+10428
        {{0xD800}, {0xD800}},                           // a lone surrogate
    };
    for (const Pair& p : pairs) {
        String a(p.a.data(), static_cast<unsigned>(p.a.size()));
        String b(p.b.data(), static_cast<unsigned>(p.b.size()));
        EXPECT_TRUE(CaseFoldingHash::equal(a, b));
        EXPECT_EQ(CaseFoldingHash::hash(a), CaseFoldingHash::hash(b));
    }
    EXPECT_FALSE(CaseFoldingHash::equal(String("accept"), String("accepts")));
    EXPECT_FALSE(CaseFoldingHash::equal(String("a"), String("b")));
}

TEST(CaseFoldingHash, IsTheStringHashOfTheFoldedText) {
    EXPECT_EQ(CaseFoldingHash::hash(String("ABC")), 0xCC946882U);
    EXPECT_EQ(CaseFoldingHash::hash("AbC", 3), 0xCC946882U);
    EXPECT_EQ(CaseFoldingHash::hash("\xC9", 1), StringImpl::computeHash("\xE9", 1));
}

TEST(CaseFoldingHash, SimpleFoldingNeverChangesPlane) {
    // Folding compares position by position, which needs every simple folding to keep a code
    // point's UTF-16 length.
    for (int32_t c = 0; c <= 0x10FFFF; ++c) {
        int32_t folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        ASSERT_EQ(c > 0xFFFF, folded > 0xFFFF) << std::hex << c;
    }
}

TEST(StringHash, StringKeysInHashTables) {
    Zarn::HashSet<String> set;
    EXPECT_TRUE(set.add(String("one")).second);
    EXPECT_FALSE(set.add(String("o") + String("ne")).second);
    EXPECT_TRUE(set.add(String("")).second);
    EXPECT_TRUE(set.contains(String("one")));
    EXPECT_TRUE(set.contains(String("")));
    EXPECT_FALSE(set.contains(String("One")));
    set.remove(String("one"));
    EXPECT_FALSE(set.contains(String("one")));
    EXPECT_EQ(set.size(), 1U);

    // Header-style keys: one entry whatever the case it is written in.
    Zarn::HashMap<String, int, CaseFoldingHash> headers;
    headers.set(String("Content-Type"), 1);
    headers.set(String("content-type"), 2);
    headers.set(String("Accept"), 3);
    EXPECT_EQ(headers.size(), 2U);
    EXPECT_EQ(headers.get(String("CONTENT-TYPE")), 2);
    EXPECT_EQ(headers.get(String("accept")), 3);
}

} // namespace
