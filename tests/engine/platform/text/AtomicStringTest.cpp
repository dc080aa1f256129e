/*
 * Checks that equal text is interned to one shared StringImpl, by comparing body pointers,
 * reference counts and the size of the current thread's atom table. Tests on the live table use
 * serial-numbered texts or compare a size taken before with one taken after. Tests on
 * EmptyAtomTable start from an empty table, which makes key and slot counts exact, and must
 * release their atoms before the fixture swaps the real table back. ScriptStrings supplies the
 * engine state that identifiers need. The closing tests cover the thread's shared data and the
 * event names, which are atoms as well.
 */
#include "platform/text/AtomicString.h"

#include "core/platform/EventNames.h"
#include "core/platform/text/ICUConverterWrapper.h"
#include "platform/ThreadGlobalData.h"
#include "qvl/ExecState.h"
#include "qvl/Identifier.h"
#include "qvl/JSGlobalData.h"
#include "qvl/UString.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaron;

namespace {

AtomicStringTable& table() {
    // Returned by reference, so a swap by the fixture replaces the table that the interning code
    // itself uses.
    return threadGlobalData().atomicStringTable();
}

// A text no other test interns, so counts start from nothing.
std::string uniqueText(const char* stem) {
    // The counter lives as long as the process, so the same stem gives a new text on each call,
    // also when a test is repeated in one run.
    static int serial;
    return std::string("atom-test-") + stem + "-" + std::to_string(++serial);
}

// Swaps in an empty atom table for the test, so sizes and counts are exact. Atoms made inside
// must be gone before the test ends, and atoms of the real table must not be released inside.
class EmptyAtomTable : public testing::Test {
protected:
    void SetUp() override { table().swap(m_saved); }
    void TearDown() override {
        // Must come before the swap, since afterwards table() is the real table again. It is an
        // EXPECT, so a failure still lets the swap below put the real table back.
        EXPECT_EQ(table().size(), 0u) << "atoms made by the test outlived it";
        table().swap(m_saved);
    }

private:
    // Empty until SetUp; while a test runs it holds the thread's real table.
    AtomicStringTable m_saved;
};

class ScriptStrings : public testing::Test {
protected:
    // Declared before exec, which takes its pointer: members are built in this order and destroyed
    // in reverse, so the data outlives the exec state.
    RefPtr<Qvl::JSGlobalData> globalData = Qvl::JSGlobalData::create();
    Qvl::ExecState exec{globalData.get()};
};

} // namespace

TEST(AtomicString, CachesTheStringHash) {
    AtomicString abc("abc");
    // Comparing with a fixed number pins the hash function too: a changed function fails here even
    // if it is used consistently everywhere.
    EXPECT_EQ(abc.impl()->existingHash(), 0xCC946882U);
}

TEST(AtomicString, SecondAddRaisesTheCountOfTheSameBody) {
    std::string text = uniqueText("count");
    RefPtr<StringImpl> first = AtomicString::add(text.c_str());
    ASSERT_TRUE(first);
    // The one reference is the one held by first; the table's own entry is not counted.
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_TRUE(first->isAtomic());
    RefPtr<StringImpl> second = AtomicString::add(text.c_str());
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(first->refCount(), 2);
}

TEST(AtomicString, EveryFormFindsTheSameBody) {
    std::string text = uniqueText("forms");
    // The text is plain ASCII, so widening each char to one unit keeps it the same text.
    std::u16string units(text.begin(), text.end());
    const UChar* data = reinterpret_cast<const UChar*>(units.c_str());
    AtomicString fromBytes(text.c_str());
    // Taken once the text is registered, so any form below that added a body instead of finding
    // this one would raise the size.
    unsigned before = table().size();

    EXPECT_EQ(AtomicString(data).impl(), fromBytes.impl());
    EXPECT_EQ(AtomicString(data, static_cast<int>(units.size())).impl(), fromBytes.impl());
    Qvl::UString script(data, static_cast<int>(units.size()));
    EXPECT_EQ(AtomicString(script).impl(), fromBytes.impl());
    // A separate body with equal text, so the lookup has to go by content and not by pointer.
    RefPtr<StringImpl> copy = StringImpl::create(text.c_str());
    EXPECT_EQ(AtomicString(copy.get()).impl(), fromBytes.impl());
    EXPECT_EQ(AtomicString(String(text.c_str())).impl(), fromBytes.impl());
    EXPECT_EQ(table().size(), before);
}

TEST(AtomicString, BytesAreZeroExtendedUnits) {
    const UChar latin[] = {'c', 'a', 'f', 0xE9, 0};
    AtomicString fromUnits(latin);
    // Where char is signed, 0xE9 is negative; sign extension would make it 0xFFE9 and miss the
    // atom built from units.
    EXPECT_EQ(AtomicString("caf\xE9").impl(), fromUnits.impl());
    EXPECT_TRUE(fromUnits == "caf\xE9");
    // A unit past 0xFF matches no byte.
    const UChar wide[] = {'c', 'a', 'f', 0x1E9, 0};
    // Cutting 0x1E9 down to its low byte would give 0xE9 and wrongly find the first atom.
    EXPECT_NE(AtomicString(wide).impl(), fromUnits.impl());
}

TEST(AtomicString, NullInputGivesNull) {
    EXPECT_FALSE(AtomicString::add(static_cast<StringImpl*>(nullptr)));
    EXPECT_FALSE(AtomicString::add(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(AtomicString::add(static_cast<const UChar*>(nullptr)));
    // The null pointer decides here, whatever length comes with it.
    EXPECT_FALSE(AtomicString::add(static_cast<const UChar*>(nullptr), 3));
    EXPECT_FALSE(AtomicString::add(Qvl::UString()));
    EXPECT_FALSE(AtomicString::add(Qvl::Identifier()));
    EXPECT_FALSE(AtomicString::find(Qvl::Identifier()));
    EXPECT_TRUE(AtomicString().isNull());
}

TEST(AtomicString, NegativeLengthGivesNull) {
    const UChar units[] = {'a', 'b'};
    // The pointer is valid, so the null result can come from the length alone.
    EXPECT_FALSE(AtomicString::add(units, -1));
}

TEST_F(EmptyAtomTable, EmptyTextGivesTheSharedBodyOutsideTheTable) {
    const UChar noUnits[] = {0};
    StringImpl* empty = StringImpl::empty();
    EXPECT_EQ(AtomicString::add("").get(), empty);
    EXPECT_EQ(AtomicString::add(noUnits).get(), empty);
    EXPECT_EQ(AtomicString::add(noUnits, 0).get(), empty);
    EXPECT_EQ(AtomicString::add(Qvl::UString("")).get(), empty);
    // Whichever body create returns for zero units, add has to answer with the shared empty one.
    RefPtr<StringImpl> otherEmpty = StringImpl::create(noUnits, 0);
    EXPECT_EQ(AtomicString::add(otherEmpty.get()).get(), empty);
    EXPECT_FALSE(empty->isAtomic());
    EXPECT_EQ(table().size(), 0u);
    // No slots either: empty text is answered without the table ever being allocated.
    EXPECT_EQ(table().tableSize(), 0u);
}

TEST_F(EmptyAtomTable, EqualUnregisteredBodyYieldsTheRegisteredOne) {
    AtomicString registered("shared");
    RefPtr<StringImpl> loose = StringImpl::create("shared");
    // Both counts are noted before the add, so the checks below measure just what the add changes.
    int looseCount = loose->refCount();
    int registeredCount = registered.impl()->refCount();

    RefPtr<StringImpl> result = AtomicString::add(loose.get());
    EXPECT_EQ(result.get(), registered.impl());
    // The extra reference is the one held by result. The loose body is neither marked atomic nor
    // retained, so it stays an ordinary string.
    EXPECT_EQ(registered.impl()->refCount(), registeredCount + 1);
    EXPECT_FALSE(loose->isAtomic());
    EXPECT_EQ(loose->refCount(), looseCount);
    EXPECT_EQ(table().size(), 1u);
}

TEST_F(EmptyAtomTable, NewBodyIsRegisteredAndLeavesWithItsLastReference) {
    {
        RefPtr<StringImpl> body = StringImpl::create("fresh");
        // No equal text is registered yet, so the given body itself becomes the atom and nothing
        // is copied.
        AtomicString atom(body.get());
        EXPECT_EQ(atom.impl(), body.get());
        EXPECT_TRUE(body->isAtomic());
        // One reference each from body and atom. The table adds none, and so the last release
        // outside it can take the entry away.
        EXPECT_EQ(body->refCount(), 2);
        // Registered already: handed back as it is.
        EXPECT_EQ(AtomicString::add(body.get()).get(), body.get());
        EXPECT_EQ(table().size(), 1u);
    }
    EXPECT_EQ(table().size(), 0u);
    // The freed slot is kept as a deleted marker, not turned back into an empty one.
    EXPECT_EQ(table().deletedCount(), 1u);
}

TEST_F(EmptyAtomTable, GrowsToAHundredTwentyEightSlotsAndHalvesDownToSixtyFour) {
    Vector<AtomicString> atoms;
    for (int i = 0; i < 32; ++i) {
        atoms.append(AtomicString(("text" + std::to_string(i)).c_str()));
        // Each add finds its body again, also the one that rebuilt the table.
        ASSERT_TRUE(atoms.last().impl()->isAtomic());
        EXPECT_EQ(table().size(), static_cast<unsigned>(i + 1));
        // The table doubles when its keys reach half the slots: 31 keys stay in 64 slots, and the
        // 32nd, as 32 * 2 = 64, moves them to 128.
        EXPECT_EQ(table().tableSize(), i < 31 ? 64u : 128u) << "after " << i + 1 << " texts";
    }
    // A lookup that missed after the rebuild would register a second body, and the pointers would
    // differ.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(AtomicString(("text" + std::to_string(i)).c_str()).impl(), atoms[i].impl());

    while (!atoms.isEmpty()) {
        // Drops the last reference to that body, so its key leaves the table at once.
        atoms.removeLast();
        unsigned keys = table().size();
        // The sizes fit a table that halves once six times its keys fall below its slots: 22 * 6 =
        // 132 keeps 128, 21 * 6 = 126 gives 64. It then holds at 64 even with few keys.
        EXPECT_EQ(table().tableSize(), keys > 21 ? 128u : 64u) << "with " << keys << " keys";
    }
}

TEST_F(EmptyAtomTable, RemovingAnUnknownBodyChangesNothing) {
    AtomicString kept("kept");
    RefPtr<StringImpl> stranger = StringImpl::create("kept");
    // The stranger has the text of a registered atom but is another body; removing by text alone
    // would drop the entry of kept.
    AtomicString::remove(stranger.get());
    EXPECT_EQ(table().size(), 1u);
    EXPECT_EQ(AtomicString("kept").impl(), kept.impl());
}

TEST(AtomicString, EqualityWithByteStrings) {
    AtomicString ab("ab");
    struct Case {
        const AtomicString& atom;
        const char* text;
        bool equal;
    } cases[] = {
        {nullAtom, nullptr, true}, {nullAtom, "", false}, {nullAtom, "ab", false},
        {ab, "ab", true},          {ab, "abc", false},    {ab, "a", false},
        {ab, nullptr, false},      {ab, "aB", false},
    };
    // The cases refer to nullAtom instead of copying it, so this may run after the array is built.
    AtomicString::init();
    for (const Case& c : cases)
        EXPECT_EQ(c.atom == c.text, c.equal) << (c.text ? c.text : "(null)");
    // Null and empty stay distinct: the empty atom equals "" but not a null pointer, the reverse
    // of nullAtom in the table above.
    EXPECT_TRUE(emptyAtom == "");
    EXPECT_FALSE(emptyAtom == nullptr);
}

TEST(AtomicString, InitSetsThePredefinedAtomsOnce) {
    AtomicString::init();
    EXPECT_TRUE(nullAtom.isNull());
    EXPECT_EQ(emptyAtom.impl(), StringImpl::empty());
    EXPECT_TRUE(textAtom == "#text");
    EXPECT_TRUE(commentAtom == "#comment");
    EXPECT_TRUE(starAtom == "*");
    EXPECT_TRUE(textAtom.impl()->isAtomic());

    // Atoms are compared by body pointer, so a second init must leave these bodies in place, not
    // just equal text.
    StringImpl* before[] = {emptyAtom.impl(), textAtom.impl(), commentAtom.impl(), starAtom.impl()};
    AtomicString::init();
    StringImpl* after[] = {emptyAtom.impl(), textAtom.impl(), commentAtom.impl(), starAtom.impl()};
    EXPECT_TRUE(nullAtom.isNull());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(before[i], after[i]);
}

TEST_F(ScriptStrings, ScriptStringHashIsComputedOnceAndKept) {
    std::string text = uniqueText("script");
    Qvl::UString script(text.c_str());
    // Zero stands for a hash not computed yet. Without this starting point the checks below would
    // not show that interning filled it in.
    ASSERT_EQ(script.rep()->existingHash(), 0u);
    AtomicString atom(script);
    EXPECT_NE(script.rep()->existingHash(), 0u);
    // Both kinds of string must hash alike, because the value stored in the script string is also
    // the one the atom carries.
    EXPECT_EQ(script.rep()->existingHash(), atom.impl()->existingHash());
    EXPECT_TRUE(atom == text.c_str());
}

TEST_F(ScriptStrings, SubstringViewsInternTheirOwnText) {
    Qvl::UString whole("prefix-middle-suffix");
    // "prefix-" takes units 0 to 6, so six units from 7 are "middle". Interning must use this
    // range and not the text of the whole string.
    Qvl::UString middle = whole.substr(7, 6);
    AtomicString atom(middle);
    EXPECT_TRUE(atom == "middle");
    EXPECT_EQ(AtomicString("middle").impl(), atom.impl());
}

TEST_F(ScriptStrings, IdentifiersAddAndFind) {
    std::string text = uniqueText("identifier");
    Qvl::Identifier identifier(&exec, text.c_str());
    unsigned before = table().size();
    // Looking up an absent text reports null and must not register it, which the unchanged size
    // confirms.
    EXPECT_EQ(AtomicString::find(identifier), nullptr);
    EXPECT_EQ(table().size(), before);

    AtomicString atom(identifier);
    EXPECT_EQ(atom.impl()->existingHash(), identifier.hash());
    int count = atom.impl()->refCount();
    EXPECT_EQ(AtomicString::find(identifier), atom.impl());
    // find returns a plain pointer and takes no reference, so the caller must not count on it to
    // keep the atom alive.
    EXPECT_EQ(atom.impl()->refCount(), count);
    EXPECT_EQ(AtomicString(text.c_str()).impl(), atom.impl());

    Qvl::Identifier empty(&exec, "");
    EXPECT_EQ(AtomicString::find(empty), StringImpl::empty());
    EXPECT_EQ(AtomicString::add(empty).get(), StringImpl::empty());
}

TEST(AtomicString, ConvertsToAScriptString) {
    AtomicString atom("convert");
    Qvl::UString script = atom;
    EXPECT_TRUE(script == "convert");
    // A null atom becomes a null script string, not an empty one.
    EXPECT_TRUE(static_cast<Qvl::UString>(nullAtom).isNull());
}

TEST(ThreadGlobalData, HoldsTheSharedMembers) {
    ThreadGlobalData& data = threadGlobalData();
    EXPECT_EQ(&threadGlobalData(), &data);
    EXPECT_EQ(data.emptyString(), StringImpl::empty());
    EXPECT_EQ(data.emptyString()->length(), 0u);
    // One converter cache for the process (whatever a codec left in it earlier in this run).
    EXPECT_EQ(&data.cachedConverterICU(), &threadGlobalData().cachedConverterICU());
    // The free function and the thread's data must lead to one object, or the names could be held
    // twice.
    EXPECT_EQ(&data.eventNames(), &eventNames());
}

TEST(EventNames, PositionsOneToNinetyThreeHoldDistinctAtoms) {
    const EventNames& names = eventNames();
    // Positions count from 1. Zero and count + 1 lie just outside and give the null atom, as
    // checked after the loop.
    for (unsigned position = 1; position <= EventNames::count; ++position) {
        const AtomicString& name = names.at(position);
        ASSERT_FALSE(name.isEmpty()) << position;
        EXPECT_TRUE(name.impl()->isAtomic()) << position;
        EXPECT_EQ(AtomicString(name.string()).impl(), name.impl()) << position;
        // Comparing pointers is enough to show distinct names, since equal texts would share one
        // body.
        for (unsigned other = 1; other < position; ++other)
            EXPECT_NE(names.at(other).impl(), name.impl()) << position << " " << other;
    }
    EXPECT_TRUE(names.at(0).isNull());
    EXPECT_TRUE(names.at(EventNames::count + 1).isNull());
}

TEST(EventNames, NamedPositions) {
    const EventNames& names = eventNames();
    struct {
        unsigned position;
        const char* text;
        const AtomicString& named;
    } cases[] = {
        {6, "blur", names.blurEvent()},
        {25, "focus", names.focusEvent()},
        {54, "textInput", names.textInputEvent()},
        {90, "animationend", names.animationEndEvent()},
        {91, "animationstart", names.animationStartEvent()},
        {92, "animationiteration", names.animationIterationEvent()},
        {93, "transitionend", names.transitionEndEvent()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(names.at(c.position) == c.text) << c.position;
        // Compares addresses, not text: the named accessor has to return the very element stored
        // at that position.
        EXPECT_EQ(&names.at(c.position), &c.named) << c.position;
    }
}
