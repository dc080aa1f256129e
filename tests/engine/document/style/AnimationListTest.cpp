// Animation descriptions and their lists: matching, repeating given values, shared entries.
#include "document/style/AnimationList.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tessaron;

namespace {

// Changes made through the returned pointer land in the list's own entry, not in a copy.
RefPtr<Animation> entry(AnimationList& list, size_t i) {
    return list.animation(i);
}

// Each entry is a new description, so changing one does not change the others.
AnimationList listOf(size_t count) {
    AnimationList list;
    for (size_t i = 0; i < count; ++i)
        list.append(Animation::create());
    return list;
}

TEST(Animation, InitialValues) {
    RefPtr<Animation> a = Animation::create();
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(a->name(), String("none"));
    EXPECT_EQ(a->property(), -2);
    EXPECT_EQ(a->iterationCount(), 1);
    // The first number is the kind; the other four are x1, y1, x2 and y2 of the curve, the control
    // points of CSS ease.
    EXPECT_EQ(a->timingFunction(), (TimingFunction{1, 0.25, 0.1, 0.25, 1.0}));
    EXPECT_FALSE(a->isDurationSet());
}

TEST(Animation, EachValueAndBitTakesPartInMatching) {
    // The entries labelled as a bit write the value the property already has. The is-set bit is
    // then the sole difference, and it must be enough to prevent a match.
    const std::pair<const char*, std::function<void(Animation&)>> mutators[] = {
        {"name", [](Animation& a) { a.setName("spin"); }},
        {"name bit", [](Animation& a) { a.setName(Animation::initialAnimationName()); }},
        {"property", [](Animation& a) { a.setProperty(1215); }},
        {"iteration count", [](Animation& a) { a.setIterationCount(3); }},
        {"delay", [](Animation& a) { a.setDelay(0.5); }},
        {"duration", [](Animation& a) { a.setDuration(2); }},
        {"duration bit", [](Animation& a) { a.setDuration(0); }},
        {"timing kind",
         [](Animation& a) {
             a.setTimingFunction({0, 0.25, 0.1, 0.25, 1.0});
         }},
        {"timing x1",
         [](Animation& a) {
             a.setTimingFunction({1, 0.3, 0.1, 0.25, 1.0});
         }},
        {"timing y2",
         [](Animation& a) {
             a.setTimingFunction({1, 0.25, 0.1, 0.25, 0.9});
         }},
        {"direction", [](Animation& a) { a.setDirection(1); }},
        {"spare flag", [](Animation& a) { a.setSpareFlag(true); }},
    };
    for (const auto& [name, mutate] : mutators) {
        RefPtr<Animation> a = Animation::create();
        RefPtr<Animation> b = Animation::create();
        // The fresh pair has to match first; otherwise the mismatches below would say nothing
        // about the mutation.
        ASSERT_TRUE(a->animationsMatch(b.get())) << name;
        mutate(*b);
        // Both argument orders and both settings of the play state flag are tried, as none of
        // these properties may depend on either.
        EXPECT_FALSE(a->animationsMatch(b.get(), false)) << name;
        EXPECT_FALSE(b->animationsMatch(a.get(), true)) << name;
    }
    EXPECT_FALSE(Animation::create()->animationsMatch(nullptr));
}

TEST(Animation, PlayStatesMatchOnlyWhenAskedFor) {
    RefPtr<Animation> a = Animation::create();
    RefPtr<Animation> b = Animation::create();
    b->setPlayState(1);
    // With false, neither the play state nor its is-set bit is compared.
    EXPECT_TRUE(a->animationsMatch(b.get(), false));
    EXPECT_FALSE(a->animationsMatch(b.get(), true));
    // The is-set bit alone counts too.
    b->setPlayState(0);
    EXPECT_FALSE(a->animationsMatch(b.get(), true));
}

TEST(Animation, CopiesHaveTheirOwnCount) {
    RefPtr<Animation> a = Animation::create();
    a->setName("fade");
    a->setPlayState(1);
    RefPtr<Animation> copy = Animation::create(*a);
    EXPECT_EQ(copy->refCount(), 1);
    EXPECT_TRUE(copy->animationsMatch(a.get()));
    RefPtr<Animation> assigned = Animation::create();
    RefPtr<Animation> extra = assigned;
    *assigned = *a;
    // Two pointers hold this object while a has a count of 1. If assignment copied the count along
    // with the values, it would become 1 here and the object would be freed too early.
    EXPECT_EQ(assigned->refCount(), 2);
    EXPECT_TRUE(assigned->animationsMatch(a.get()));
}

TEST(AnimationList, FillRepeatsGivenValuesAndRaisesTheBits) {
    AnimationList list = listOf(4);
    entry(list, 0)->setDuration(1);
    entry(list, 1)->setDuration(2);
    entry(list, 0)->setName("first");
    // The entries before the first unset one form the pattern. Durations 1 and 2 are set, so
    // entries 2 and 3 get 1 and 2 again; the name is set in entry 0 alone, so the other three all
    // take it.
    list.fillUnsetProperties();
    const double expected[] = {1, 2, 1, 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.animation(i)->duration(), expected[i]) << i;
        EXPECT_TRUE(list.animation(i)->isDurationSet()) << i;
        EXPECT_EQ(list.animation(i)->name(), String("first")) << i;
        EXPECT_TRUE(list.animation(i)->isNameSet()) << i;
        // No entry sets a delay, so there is nothing to repeat and the bit stays clear.
        EXPECT_FALSE(list.animation(i)->isDelaySet()) << i;
    }
    // The name is shared, not copied.
    EXPECT_EQ(list.animation(3)->name().impl(), list.animation(0)->name().impl());
}

TEST(AnimationList, FillLeavesAPropertyTheFirstEntryDoesNotSet) {
    AnimationList list = listOf(3);
    entry(list, 1)->setDuration(5);
    // The pattern has to begin at entry 0. The 5 in entry 1 is therefore not repeated, and entry 2
    // keeps its initial 0.
    list.fillUnsetProperties();
    EXPECT_FALSE(list.animation(0)->isDurationSet());
    EXPECT_FALSE(list.animation(2)->isDurationSet());
    EXPECT_EQ(list.animation(2)->duration(), 0);

    AnimationList empty;
    empty.fillUnsetProperties();
    EXPECT_TRUE(empty.isEmpty());
}

TEST(AnimationList, FillCoversEveryProperty) {
    AnimationList list = listOf(2);
    // The reference stays valid during the fill because the list holds the entry.
    Animation& first = *list.animation(0);
    first.setDelay(1);
    first.setDirection(1);
    first.setIterationCount(4);
    first.setPlayState(1);
    first.setTimingFunction({0, 0, 0, 1, 1});
    first.setProperty(7);
    list.fillUnsetProperties();
    // The match compares the is-set bits as well as the values, and true brings in the play state.
    // Name and duration are left unset in both entries; the earlier fill test covers them.
    EXPECT_TRUE(list.animation(1)->animationsMatch(&first, true));
}

TEST(AnimationList, EqualityMatchesPairsWithPlayStates) {
    AnimationList a = listOf(2);
    AnimationList b = listOf(2);
    EXPECT_TRUE(a == b);
    entry(b, 1)->setPlayState(1);
    // One differing play state in the second pair is enough to make the lists unequal; below, a
    // different length is.
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == listOf(3));
}

TEST(AnimationList, CopiesShareTheDescriptions) {
    AnimationList list;
    list.append(Animation::create());
    list.append(Animation::create());
    list.append(Animation::create());
    RefPtr<Animation> first = list.animation(0);
    {
        AnimationList copy(list);
        EXPECT_EQ(copy.size(), 3u);
        EXPECT_EQ(copy.capacity(), list.capacity());
        EXPECT_EQ(copy.animation(0), first.get());
        // The three holders are the list, its copy and the local pointer. Entry 2 has no local
        // pointer, so its count is 2.
        EXPECT_EQ(first->refCount(), 3);
        EXPECT_EQ(list.animation(2)->refCount(), 2);
    }
    // Destroying the copy gives back one reference per entry and leaves the descriptions alive in
    // the first list.
    EXPECT_EQ(first->refCount(), 2);
    EXPECT_EQ(list.animation(2)->refCount(), 1);
}

} // namespace
