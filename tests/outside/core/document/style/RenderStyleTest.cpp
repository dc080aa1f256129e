// RenderStyle: records shared between styles and copied before a change.
#include "core/document/style/RenderStyle.h"
#include "graphics/geometry/RotateTransformOperation.h"

#include <gtest/gtest.h>

using namespace Tessaron;

namespace {

TEST(RenderStyle, NewStylesShareTheDefaultRecords) {
    RefPtr<RenderStyle> a = RenderStyle::create();
    RefPtr<RenderStyle> b = RenderStyle::create();
    // These compare addresses, so they prove that one record is shared, while the comparison of
    // the styles themselves goes by value.
    EXPECT_EQ(a->surroundData(), b->surroundData());
    EXPECT_EQ(a->rareNonInheritedData(), b->rareNonInheritedData());
    EXPECT_TRUE(*a == *b);
    // The default style sets the sub-records before anyone reads them.
    ASSERT_NE(a->transformData(), nullptr);
    ASSERT_NE(a->marqueeData(), nullptr);
    EXPECT_EQ(a->transform().size(), 0u);
    EXPECT_EQ(a->transformOriginX().word(), 102402u);
}

TEST(RenderStyle, ASharedRecordIsCopiedBeforeAChange) {
    RefPtr<RenderStyle> a = RenderStyle::create();
    RefPtr<RenderStyle> b = RenderStyle::clone(a.get());
    // Kept only to compare addresses. The style a goes on holding this record, so the address
    // can't be reused by another one during the checks below.
    const StyleSurroundData* shared = a->surroundData();

    // Setting the value a record already has keeps it shared.
    b->setMarginTop(Length(0, Fixed));
    EXPECT_EQ(b->surroundData(), shared);

    // A value that differs splits the record: b gets a copy to change, while a keeps the old
    // record and its margin of 0.
    b->setMarginTop(Length(4, Fixed));
    EXPECT_NE(b->surroundData(), shared);
    EXPECT_EQ(a->surroundData(), shared);
    EXPECT_EQ(a->margin().top, Length(0, Fixed));
    EXPECT_EQ(b->margin().top, Length(4, Fixed));
    EXPECT_FALSE(*a == *b);

    // A record only this style holds changes in place.
    const StyleSurroundData* own = b->surroundData();
    // Padding is in the same record as the margins, and the change above left b as its only
    // holder, so no second copy is made.
    b->setPaddingLeft(Length(1, Fixed));
    EXPECT_EQ(b->surroundData(), own);

    // Equal records in different objects compare equal.
    a->setMarginTop(Length(4, Fixed));
    // Now a has the same margin and padding as b, reached by its own changes and held in its own
    // record.
    a->setPaddingLeft(Length(1, Fixed));
    EXPECT_NE(a->surroundData(), b->surroundData());
    EXPECT_TRUE(*a == *b);
}

TEST(RenderStyle, SubRecordsAreCopiedBeforeAChangeToo) {
    RefPtr<RenderStyle> a = RenderStyle::create();
    RefPtr<RenderStyle> b = RenderStyle::clone(a.get());
    TransformOperations operations;
    operations.operations().append(
        RotateTransformOperation::create(90, TransformOperation::Rotate));
    // The change has to split at two levels: the outer record and the transform record inside it.
    // Were only the outer one copied, a would see the rotation too.
    b->setTransform(operations);
    EXPECT_EQ(a->transform().size(), 0u);
    EXPECT_EQ(b->transform().size(), 1u);
    EXPECT_NE(a->transformData(), b->transformData());
    EXPECT_EQ(a->marqueeData(), b->marqueeData()); // untouched sub-records stay shared

    // The accessor hands out a record that can be written to, so it must split it from a before
    // returning. Otherwise the 40 would land in the record a reads, which has to stay at 85.
    b->accessMarqueeData()->speed = 40;
    EXPECT_NE(a->marqueeData(), b->marqueeData());
    EXPECT_EQ(a->marqueeData()->speed, 85);
}

TEST(RenderStyle, InheritFromTakesTheInheritedRecords) {
    RefPtr<RenderStyle> parent = RenderStyle::create();
    parent->setColor(Color(0xFF336699));
    parent->setMarginLeft(Length(9, Fixed));
    RefPtr<RenderStyle> child = RenderStyle::create();
    // The colour set on the parent is enough to make the inherited parts differ.
    EXPECT_TRUE(child->inheritedNotEqual(parent.get()));
    // Inheriting takes over the parent's record itself rather than copying its values, hence the
    // equal addresses. The left margin is not inherited and stays 0, not 9.
    child->inheritFrom(parent.get());
    EXPECT_EQ(child->inheritedData(), parent->inheritedData());
    EXPECT_FALSE(child->inheritedNotEqual(parent.get()));
    EXPECT_EQ(child->margin().left, Length(0, Fixed));
}

TEST(RenderStyle, ListsAndChainsGrowOnTheStylesOwnRecord) {
    RefPtr<RenderStyle> a = RenderStyle::create();
    a->setContent(String("one"));
    // With true as second argument the text is added to the end of the chain; without it, as in
    // the call for "only", the whole chain is replaced.
    a->setContent(String("two"), true);
    ASSERT_NE(a->contentData(), nullptr);
    ASSERT_NE(a->contentData()->next(), nullptr);
    EXPECT_EQ(a->contentData()->next()->text(), String("two"));
    a->setContent(String("only"));
    EXPECT_EQ(a->contentData()->next(), nullptr);

    a->setBoxShadow(new ShadowData(1, 1, 0, NormalShadow, Color(0xFF000000)));
    // Shadows follow the same rule: true puts this one after the first, so it is reached through
    // next().
    a->setBoxShadow(new ShadowData(2, 2, 0, InsetShadow, Color(0xFF000000)), true);
    EXPECT_EQ(a->boxShadow()->next()->x(), 2);

    a->accessAnimations()->append(Animation::create());
    RefPtr<RenderStyle> b = RenderStyle::clone(a.get());
    b->accessAnimations()->append(Animation::create()); // b copies the record, then grows
    EXPECT_EQ(a->animations()->size(), 1u);
    EXPECT_EQ(b->animations()->size(), 2u);
    // Copying the list copies its references, not the animations, so the first entry is one object
    // seen from both styles. Changing that animation through b would show in a.
    EXPECT_EQ(a->animations()->animation(0), b->animations()->animation(0));
    // b's copy dropped the content, as every record copy does.
    EXPECT_EQ(b->contentData(), nullptr);
}

TEST(RenderStyle, RenderTreeFlagsCompareInheritAndCachePseudoStyles) {
    RefPtr<RenderStyle> parent = RenderStyle::create();
    parent->setVisibility(1);
    parent->setDirection(0);
    parent->setDisplay(1);
    parent->setWhiteSpace(3);
    RefPtr<RenderStyle> child = RenderStyle::create();
    EXPECT_TRUE(child->inheritedNotEqual(parent.get()));
    // Visibility and white space come across, but display does not. That one flag is all that
    // keeps the two styles unequal until it is set by hand below.
    child->inheritFrom(parent.get());
    EXPECT_FALSE(child->inheritedNotEqual(parent.get()));
    EXPECT_EQ(child->visibility(), 1);
    EXPECT_EQ(child->whiteSpace(), 3);
    EXPECT_EQ(child->display(), 0); // not inherited
    EXPECT_FALSE(*child == *parent);
    child->setDisplay(1);
    EXPECT_TRUE(*child == *parent);
    // Width is not one of the flags, so this shows that equality takes in the records as well.
    child->setWidth(Length(10, Fixed));
    EXPECT_FALSE(*child == *parent);
    EXPECT_EQ(RenderStyle::clone(child.get())->width(), Length(10, Fixed));

    // One cached style per pseudo type; a new one replaces the old.
    RefPtr<RenderStyle> before = RenderStyle::create();
    // The cache finds a style by this type, so it is set before the style is added.
    before->setStyleType(3);
    RefPtr<RenderStyle> another = RenderStyle::create();
    another->setStyleType(3);
    parent->addCachedPseudoStyle(before);
    EXPECT_EQ(parent->getCachedPseudoStyle(3), before.get());
    // Adding a second style of type 3 must drop the first one. The test holds its own references
    // to both, so the pointers compared here stay valid.
    parent->addCachedPseudoStyle(another);
    EXPECT_EQ(parent->getCachedPseudoStyle(3), another.get());
    EXPECT_EQ(parent->getCachedPseudoStyle(4), nullptr);
    parent->removeCachedPseudoStyle(3);
    EXPECT_EQ(parent->getCachedPseudoStyle(3), nullptr);

    // Content items are equivalent when they would make the same renderers.
    RefPtr<RenderStyle> a = RenderStyle::create();
    RefPtr<RenderStyle> b = RenderStyle::create();
    EXPECT_TRUE(a->contentDataEquivalent(b.get()));
    a->setContent(String("x"));
    EXPECT_FALSE(a->contentDataEquivalent(b.get()));
    b->setContent(String("x"));
    EXPECT_TRUE(a->contentDataEquivalent(b.get()));
    // Both chains start with "x", but b's has a second item. The comparison must go on to the end
    // of both chains, not stop at the first match.
    b->setContent(String("y"), true);
    EXPECT_FALSE(a->contentDataEquivalent(b.get()));
}

TEST(RenderStyle, InitialTransformIsOneSharedEmptyList) {
    const TransformOperations& first = RenderStyle::initialTransform();
    // The addresses are compared: each call must return the same object, not an equal one.
    EXPECT_EQ(&first, &RenderStyle::initialTransform());
    EXPECT_EQ(first.size(), 0u);
}

} // namespace
