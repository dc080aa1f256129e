// Header maps: the header name's own case folding, and the copies that cross threads.
#include "network/HTTPHeaderMap.h"

#include "tests/support/TestStrings.h"
#include "zarn/OwnPtr.h"

#include <gtest/gtest.h>

using namespace Tessaron;
using TestStrings::narrow;

namespace {

String units(std::initializer_list<UChar> list) {
    return String(list.begin(), static_cast<unsigned>(list.size()));
}

TEST(HTTPHeaderMap, NamesFoldOnlyASCIIAndLatin1CapitalsAndTheMicroSign) {
    struct Case {
        String a;
        String b;
        bool equal;
    };
    const Case cases[] = {
        {"Content-Type", "content-TYPE", true},
        {"X-A", "X-B", false},
        {"X-A", "X-A ", false},
        // À..Þ fold to à..þ.
        {units({0xC0, 0xC9, 0xDE}), units({0xE0, 0xE9, 0xFE}), true},
        // × and ÷ are no letters.
        {units({0xD7}), units({0xF7}), false},
        {units({0xB5}), units({0x3BC}), true},
        // Outside Latin-1 nothing folds: Ÿ and ÿ, Greek capitals.
        {units({0x178}), units({0xFF}), false},
        {units({0x391}), units({0x3B1}), false},
        // Folding goes one way: U+00DF has no capital partner here, and stays.
        {units({0xDF}), units({0xFF}), false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.a) + " / " + narrow(c.b));
        EXPECT_EQ(CaseFoldingHeaderHash::equal(c.a, c.b), c.equal);
        EXPECT_EQ(CaseFoldingHeaderHash::equal(c.b, c.a), c.equal);
        if (c.equal) {
            EXPECT_EQ(CaseFoldingHeaderHash::hash(c.a), CaseFoldingHeaderHash::hash(c.b));
        }
    }
    // The hash is the string hash of the folded text.
    EXPECT_EQ(CaseFoldingHeaderHash::hash(String("Accept-Language")),
              String("accept-language").impl()->hash());
    EXPECT_EQ(CaseFoldingHeaderHash::hash(units({'X', 0xB5, 0xC0})),
              units({'x', 0x3BC, 0xE0}).impl()->hash());
}

TEST(HTTPHeaderMap, LookupsIgnoreCase) {
    HTTPHeaderMap map;
    map.set("Content-Type", "text/html");
    map.set("CONTENT-TYPE", "text/plain");
    map.set("Accept", "*/*");
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(narrow(map.get("content-type")), "text/plain");
    EXPECT_EQ(narrow(map.get(AtomicString("aCCEPT"))), "*/*");
    EXPECT_TRUE(map.get("Accepts").isNull());
    EXPECT_TRUE(map.get(String()).isNull());

    // A removed name leaves a deleted slot that later lookups and additions pass over.
    map.remove("ACCEPT");
    EXPECT_EQ(map.size(), 1u);
    EXPECT_TRUE(map.get("Accept").isNull());
    map.set("accept", "text/css");
    EXPECT_EQ(narrow(map.get("Accept")), "text/css");
    EXPECT_EQ(narrow(map.get("content-type")), "text/plain");
}

TEST(HTTPHeaderMap, AdoptEmptiesTheMapAndTheLastOfEqualNamesWins) {
    HTTPHeaderMap map;
    map.set("Stale", "x");
    auto data = adoptPtr(new CrossThreadHTTPHeaderMapData);
    data->append(std::make_pair(String("Content-Type"), String("a")));
    data->append(std::make_pair(String("content-type"), String("b")));
    data->append(std::make_pair(String(), String("dropped")));
    map.adopt(data.release());
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(narrow(map.get("CONTENT-TYPE")), "b");
    EXPECT_TRUE(map.get("Stale").isNull());
}

TEST(HTTPHeaderMap, CopyDataSharesNoStringWithTheMap) {
    HTTPHeaderMap map;
    map.set("Accept", "*/*");
    map.set("Host", "example.org");
    map.set("X-Empty", "");
    Zarn::OwnPtr<CrossThreadHTTPHeaderMapData> data(map.copyData());
    ASSERT_EQ(data->size(), 3u);
    EXPECT_EQ(data->capacity(), 3u);
    for (const auto& [name, value] : *data) {
        auto entry = map.find(AtomicString(name));
        ASSERT_NE(entry, map.end()) << narrow(name);
        EXPECT_NE(name.impl(), entry->first.impl());
        EXPECT_NE(value.impl(), entry->second.impl());
        EXPECT_EQ(value, entry->second);
    }

    HTTPHeaderMap again;
    again.adopt(data.release());
    EXPECT_EQ(again.size(), 3u);
    EXPECT_EQ(narrow(again.get("host")), "example.org");
    EXPECT_EQ(narrow(again.get("x-empty")), "");
}

} // namespace
