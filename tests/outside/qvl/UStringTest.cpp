// Script strings and identifiers: shared substrings, the engine-wide string hash, and the
// identifier table's sharing and clean-up.
#include "qvl/UString.h"
#include "qvl/ExecState.h"
#include "qvl/Identifier.h"
#include "qvl/JSGlobalData.h"
#include "zarn/RefPtr.h"

#include <gtest/gtest.h>

using namespace Qvl;

namespace {

TEST(UString, NullAndEmpty) {
    UString null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_EQ(null.rep(), &UString::Rep::nullBaseString);
    EXPECT_EQ(null.data(), nullptr);
    EXPECT_TRUE(UString(static_cast<const char*>(nullptr)).isNull());
    UString empty("");
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_NE(empty.data(), nullptr);
    // Both static strings carry their hash from the start.
    EXPECT_EQ(UString::Rep::nullBaseString.existingHash(), UString::Rep::computeHash("", 0));
    EXPECT_EQ(UString::Rep::emptyBaseString.existingHash(), UString::Rep::computeHash("", 0));
}

TEST(UString, HashIsTheEngineStringHash) {
    EXPECT_EQ(UString::Rep::computeHash("abc", 3), 0xCC946882U);
    EXPECT_EQ(UString::Rep::computeHash("abc"), 0xCC946882U);
    const UChar units[] = {'a', 'b', 'c'};
    EXPECT_EQ(UString::Rep::computeHash(units, 3), 0xCC946882U);

    UString s("abc");
    EXPECT_EQ(s.rep()->existingHash(), 0U);
    EXPECT_EQ(s.rep()->hash(), 0xCC946882U);
    EXPECT_EQ(s.rep()->existingHash(), 0xCC946882U);
    // A value stored back by a caller is the one used from then on.
    UString t("xyz");
    t.rep()->setHash(0x1234U);
    EXPECT_EQ(t.rep()->hash(), 0x1234U);
}

TEST(UString, SubstringsShareTheBaseBuffer) {
    UString base("hello world");
    UString world = base.substr(6, 5);
    EXPECT_EQ(world, UString("world"));
    EXPECT_EQ(world.rep()->baseString(), base.rep());
    EXPECT_EQ(world.data(), base.data() + 6);
    EXPECT_EQ(world.rep()->offset(), 6);
    // A substring of a substring still points at the owner of the buffer.
    UString orl = world.substr(1, 3);
    EXPECT_EQ(orl, UString("orl"));
    EXPECT_EQ(orl.rep()->baseString(), base.rep());
    EXPECT_EQ(orl.rep()->offset(), 7);
    // The hash of a view covers only its own units.
    EXPECT_EQ(orl.rep()->hash(), UString::Rep::computeHash("orl"));

    // The view keeps the buffer alive after the base string is gone.
    UString kept;
    {
        UString temporary("temporary text");
        kept = temporary.substr(10);
    }
    EXPECT_EQ(kept, UString("text"));

    EXPECT_EQ(base.substr(0).rep(), base.rep());
    EXPECT_EQ(base.substr(11).rep(), &UString::Rep::emptyBaseString);
    EXPECT_EQ(base.substr(-5, 5), UString("hello"));
    EXPECT_EQ(base.substr(8, 100), UString("rld"));
    EXPECT_TRUE(UString().substr(0, 1).isNull());
}

class IdentifierTest : public testing::Test {
protected:
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    ExecState exec{globalData.get()};
    // The global data's own names are in the table from the start.
    const unsigned ownNames = globalData->identifierTable()->size();
    unsigned added() { return globalData->identifierTable()->size() - ownNames; }
};

TEST_F(IdentifierTest, EqualTextsShareOneRep) {
    Identifier a(&exec, "widths");
    Identifier b(&exec, "widths");
    const UChar units[] = {'w', 'i', 'd', 't', 'h', 's'};
    Identifier c(&exec, units, 6);
    Identifier d(&exec, UString("widths"));
    EXPECT_EQ(a.ustring().rep(), b.ustring().rep());
    EXPECT_EQ(a.ustring().rep(), c.ustring().rep());
    EXPECT_EQ(a.ustring().rep(), d.ustring().rep());
    EXPECT_TRUE(a == d);
    EXPECT_FALSE(a == Identifier(&exec, "width"));
    EXPECT_EQ(added(), 1U);
    EXPECT_EQ(a.ustring().rep()->refCount(), 4);
}

TEST_F(IdentifierTest, AlwaysCarriesItsHash) {
    EXPECT_EQ(Identifier(&exec, "abc").hash(), 0xCC946882U);
    EXPECT_EQ(Identifier(&exec, "").hash(), UString::Rep::computeHash(""));
    EXPECT_EQ(Identifier(&exec, static_cast<const char*>(nullptr)).hash(),
              UString::Rep::computeHash(""));
    // Bytes 0x80-0xFF are units of the same value.
    Identifier high(&exec, "\xE9t\xE9");
    EXPECT_EQ(high.data()[0], 0xE9);
    EXPECT_EQ(high.hash(), UString::Rep::computeHash("\xE9t\xE9"));
    // A script string made an identifier gets its hash as it enters the table.
    UString text("made here");
    Identifier fromString(&exec, text);
    EXPECT_EQ(fromString.ustring().rep(), text.rep());
    EXPECT_EQ(fromString.hash(), UString::Rep::computeHash("made here"));
}

TEST_F(IdentifierTest, AddGivesTheSharedRepWithOneMoreReference) {
    RefPtr<UString::Rep> first = Identifier::add(&exec, "shared");
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_TRUE(first->isIdentifier());
    RefPtr<UString::Rep> second = Identifier::add(&exec, "shared");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refCount(), 2);
    EXPECT_EQ(Identifier::add(&exec, first.get()), first);
    EXPECT_EQ(Identifier::add(&exec, static_cast<const char*>(nullptr)).get(),
              &UString::Rep::nullBaseString);
    EXPECT_EQ(Identifier::add(&exec, "").get(), &UString::Rep::emptyBaseString);
}

TEST_F(IdentifierTest, LastReleaseLeavesTheTable) {
    {
        Identifier temporary(&exec, "temporary");
        Identifier view(&exec, UString("a longer text").substr(2, 6));
        EXPECT_EQ(view.ustring(), UString("longer"));
        EXPECT_EQ(added(), 2U);
    }
    EXPECT_EQ(added(), 0U);
    // The same text comes back as a new, working identifier.
    Identifier again(&exec, "temporary");
    EXPECT_EQ(added(), 1U);
    EXPECT_EQ(again.ustring(), UString("temporary"));
}

TEST(IdentifierTable, RepsOutliveTheirTableSafely) {
    UString survivor;
    {
        RefPtr<JSGlobalData> globalData = JSGlobalData::create();
        ExecState exec(globalData.get());
        survivor = Identifier(&exec, "survivor").ustring();
    }
    // The table is gone; the Rep forgot it and its teardown must not reach it.
    EXPECT_FALSE(survivor.rep()->isIdentifier());
    EXPECT_EQ(survivor, UString("survivor"));
}

} // namespace
