// The five style records: initial values, equality field by field, what a copy shares, copies
// and what deletion releases.
#include "document/style/StyleInheritedData.h"
#include "document/style/StyleRareInheritedData.h"
#include "document/style/StyleRareNonInheritedData.h"
#include "document/style/StyleSurroundData.h"
#include "document/style/StyleTransformData.h"
#include "graphics/geometry/RotateTransformOperation.h"
#include "tests/support/TestStyleImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace Tessaron;
using Tessaron::Test::TestStyleImage;

namespace {

// The address is handed to the image as its identity, so the same variable stands for the same
// image across objects.
const char styleImageA = 'a';
const char styleImageB = 'b';

// The name appears in the failure message, and the function changes one record in place.
template <typename Record> using Mutator = std::pair<const char*, std::function<void(Record&)>>;

// Each mutation of a record made by `make` makes it unequal to another record made by `make`,
// both ways round; two unchanged records compare equal.
template <typename Record>
void expectEachMutationCounts(const std::function<RefPtr<Record>()>& make,
                              const std::vector<Mutator<Record>>& mutators) {
    // If unchanged records were already unequal, the checks below would pass without proving
    // anything, so the test stops here.
    ASSERT_TRUE(*make() == *make());
    for (const auto& [name, mutate] : mutators) {
        // A fresh pair for each mutation keeps changes from piling up. A field left out of the
        // comparison would otherwise be hidden by an earlier difference.
        RefPtr<Record> a = make();
        RefPtr<Record> b = make();
        mutate(*b);
        EXPECT_FALSE(*a == *b) << name;
        // The reverse order catches a comparison that looks at only one side, for example at
        // whether an optional part exists.
        EXPECT_FALSE(*b == *a) << name;
    }
}

// Lengths are checked through word(), their stored form, so a change in how an initial length is
// represented shows up even if it would behave the same.
TEST(StyleSurroundData, InitialWords) {
    RefPtr<StyleSurroundData> s = StyleSurroundData::create();
    EXPECT_EQ(s->refCount(), 1);
    EXPECT_EQ(s->offset.top.word(), 0u);
    EXPECT_EQ(s->margin.left.word(), 3u);
    EXPECT_EQ(s->padding.bottom.word(), 3u);
    EXPECT_EQ(s->border.left.width(), 3u);
    EXPECT_EQ(s->border.left.style(), BorderStyleNone);
    // Border colours start out invalid, which is a state of its own and not the same as a colour
    // of value 0.
    EXPECT_FALSE(s->border.left.color().isValid());
    EXPECT_FALSE(s->border.image.hasImage());
    EXPECT_TRUE(s->border.image.slices().top.isAuto());
}

TEST(StyleSurroundData, EveryFieldTakesPartInEquality) {
    // Many changes are as small as possible. Color(0) on the left border differs from the initial
    // colour by being valid, and the zero lengths differ from the initial ones by kind or flag and
    // not by size.
    std::vector<Mutator<StyleSurroundData>> mutators = {
        {"offset left", [](auto& s) { s.offset.left = Length(1, Fixed); }},
        {"offset bottom", [](auto& s) { s.offset.bottom = Length(0, Fixed); }},
        {"margin right", [](auto& s) { s.margin.right = Length(0, Fixed, true); }},
        {"margin top", [](auto& s) { s.margin.top = Length(); }},
        {"padding left", [](auto& s) { s.padding.left = Length(0, Percent); }},
        {"padding bottom", [](auto& s) { s.padding.bottom = Length(2, Fixed); }},
        {"border width", [](auto& s) { s.border.right.setWidth(4); }},
        {"border style", [](auto& s) { s.border.top.setStyle(BorderStyleSolid); }},
        {"border colour", [](auto& s) { s.border.bottom.setColor(Color(0x00000001)); }},
        {"border colour valid flag", [](auto& s) { s.border.left.setColor(Color(0)); }},
        {"border image",
         [](auto& s) { s.border.image.setImage(TestStyleImage::create(&styleImageA)); }},
        {"border image slices",
         [](auto& s) { s.border.image.setSlices(LengthBox(Length(1, Fixed))); }},
        {"border image rule", [](auto& s) { s.border.image.setVerticalRule(RoundImageRule); }},
        {"radius", [](auto& s) { s.border.bottomRight = IntSize(0, 1); }},
        {"radius top left", [](auto& s) { s.border.topLeft = IntSize(2, 0); }},
    };
    // The factory runs anew for each record, so the two sides of a comparison are separate
    // objects.
    expectEachMutationCounts<StyleSurroundData>([] { return StyleSurroundData::create(); },
                                                mutators);
}

TEST(StyleSurroundData, CopySharesTheBorderImage) {
    RefPtr<TestStyleImage> image = TestStyleImage::create(&styleImageA);
    RefPtr<StyleSurroundData> s = StyleSurroundData::create();
    s->border.image.setImage(image);
    // A value other than the initial one shows that the copy takes the fields over and does not
    // start afresh.
    s->margin.left = Length(7, Fixed);
    RefPtr<StyleSurroundData> copy = s->copy();
    EXPECT_EQ(copy->refCount(), 1);
    EXPECT_TRUE(*copy == *s);
    // The local reference, the source and the copy each hold the image. Deleting the copy returns
    // exactly one reference.
    EXPECT_EQ(image->refCount(), 3);
    copy = nullptr;
    EXPECT_EQ(image->refCount(), 2);
}

TEST(StyleInheritedData, InitialWords) {
    RefPtr<StyleInheritedData> s = StyleInheritedData::create();
    EXPECT_EQ(s->indent.word(), 3u);
    // The word is unsigned, and the cast lets it be compared with the negative number expected
    // here.
    EXPECT_EQ(static_cast<int32_t>(s->lineHeight.word()), -204798);
    EXPECT_EQ(s->color, Color(0xFF000000));
    // The text colour is valid from the start, unlike the border colours of the surround record.
    EXPECT_TRUE(s->color.isValid());
    EXPECT_EQ(s->effectiveZoom, 1.0f);
    EXPECT_EQ(s->widows, 2);
    EXPECT_EQ(s->orphans, 2);
}

TEST(StyleInheritedData, EveryFieldTakesPartInEquality) {
    // Absent and empty are different states: an empty cursor list is not equal to none. The zoom
    // is changed to NaN as well, which must count as a difference in both directions.
    std::vector<Mutator<StyleInheritedData>> mutators = {
        {"indent", [](auto& s) { s.indent = Length(0, Fixed, true); }},
        {"line height", [](auto& s) { s.lineHeight = Length(0, Fixed); }},
        {"list image", [](auto& s) { s.listImage = TestStyleImage::create(&styleImageA); }},
        {"cursors", [](auto& s) { s.cursors = CursorList::create(); }},
        {"font", [](auto& s) { s.font = Font(FontDescription(), 1, 0); }},
        {"colour", [](auto& s) { s.color = Color(0xFF000001); }},
        {"colour valid flag", [](auto& s) { s.color = Color(); }},
        {"zoom", [](auto& s) { s.effectiveZoom = 2; }},
        {"zoom NaN", [](auto& s) { s.effectiveZoom = NAN; }},
        {"horizontal spacing", [](auto& s) { s.horizontalBorderSpacing = 1; }},
        {"vertical spacing", [](auto& s) { s.verticalBorderSpacing = 1; }},
        {"widows", [](auto& s) { s.widows = 3; }},
        {"orphans", [](auto& s) { s.orphans = 1; }},
        {"page break inside", [](auto& s) { s.pageBreakInside = PageBreakAvoid; }},
    };
    expectEachMutationCounts<StyleInheritedData>([] { return StyleInheritedData::create(); },
                                                 mutators);
}

// The comparison asks whether both records show the same image, not whether they hold the same
// object. An image against none is a difference too.
TEST(StyleInheritedData, ListImagesCompareByIdentity) {
    RefPtr<StyleInheritedData> a = StyleInheritedData::create();
    RefPtr<StyleInheritedData> b = StyleInheritedData::create();
    a->listImage = TestStyleImage::create(&styleImageA);
    b->listImage = TestStyleImage::create(&styleImageA); // another object, the same image
    EXPECT_TRUE(*a == *b);
    b->listImage = TestStyleImage::create(&styleImageB);
    EXPECT_FALSE(*a == *b);
    b->listImage = nullptr;
    EXPECT_FALSE(*a == *b);
}

TEST(StyleInheritedData, CopySharesTheListImageAndDeletionReleasesIt) {
    int liveBefore = TestStyleImage::liveCount();
    RefPtr<StyleInheritedData> s = StyleInheritedData::create();
    // The record is the only holder, so the counts below are 2 while the copy exists and 1 after
    // it is gone.
    s->listImage = TestStyleImage::create(&styleImageA);
    RefPtr<StyleInheritedData> copy = s->copy();
    EXPECT_TRUE(*copy == *s);
    EXPECT_EQ(s->listImage->refCount(), 2);
    EXPECT_EQ(copy->listImage.get(), s->listImage.get());
    copy = nullptr;
    EXPECT_EQ(s->listImage->refCount(), 1);
    s = nullptr;
    // The image had no other owner, so deleting the last record must delete it too.
    EXPECT_EQ(TestStyleImage::liveCount(), liveBefore);
}

// Size adjustment and user selection start at 1 while the other flags checked here start at 0, so
// a record cannot simply be zeroed.
TEST(StyleRareInheritedData, InitialFlags) {
    RefPtr<StyleRareInheritedData> s = StyleRareInheritedData::create();
    EXPECT_FALSE(s->textStrokeColor.isValid());
    EXPECT_FALSE(s->textFillColor.isValid());
    EXPECT_EQ(s->textShadow, nullptr);
    EXPECT_TRUE(s->highlight.isNull());
    // The second flag byte reads 0x12: fields 0, 1, 0, 1.
    int second =
        s->lineBreakAfterWhiteSpace | s->textSizeAdjust << 1 | s->resize << 2 | s->userSelect << 4;
    // Traced: 1 << 1 is 2 and 1 << 4 is 16, together 18 or 0x12. User selection starts at bit 4
    // because resize, which can be 2, needs two bits.
    EXPECT_EQ(second, 0x12);
}

TEST(StyleRareInheritedData, EveryFieldTakesPartInEquality) {
    // Fields that start at 1 are changed to 0 and the others away from 0, so that each mutation is
    // a real change. The stroke colour moves from invalid to a valid 0.
    std::vector<Mutator<StyleRareInheritedData>> mutators = {
        {"stroke colour", [](auto& s) { s.textStrokeColor = Color(0); }},
        {"stroke width", [](auto& s) { s.textStrokeWidth = 1; }},
        {"fill colour", [](auto& s) { s.textFillColor = Color(0xFF0000FF); }},
        {"shadow", [](auto& s) { s.textShadow = new ShadowData; }},
        {"highlight", [](auto& s) { s.highlight = AtomicString("marker"); }},
        {"text security", [](auto& s) { s.textSecurity = 2; }},
        {"user modify", [](auto& s) { s.userModify = 1; }},
        {"word break", [](auto& s) { s.wordBreak = 3; }},
        {"word wrap", [](auto& s) { s.wordWrap = 1; }},
        {"nbsp mode", [](auto& s) { s.nbspMode = 1; }},
        {"line break", [](auto& s) { s.lineBreakAfterWhiteSpace = 1; }},
        {"size adjust", [](auto& s) { s.textSizeAdjust = 0; }},
        {"resize", [](auto& s) { s.resize = 2; }},
        {"user select", [](auto& s) { s.userSelect = 0; }},
    };
    expectEachMutationCounts<StyleRareInheritedData>(
        [] { return StyleRareInheritedData::create(); }, mutators);
}

// A shadow chain of `count` nodes whose x values count up from 0.
ShadowData* shadowChain(int count) {
    // The first node is returned as a raw pointer, so the caller has to give it to an owner. A
    // count below 1 still produces one node.
    ShadowData* first = new ShadowData(0, 1, 2, NormalShadow, Color(0xFF00FF00));
    ShadowData* last = first;
    for (int i = 1; i < count; ++i) {
        // Only the first argument varies, which makes a lost or misplaced node visible by its x
        // value.
        last->setNext(new ShadowData(i, 1, 2, NormalShadow, Color(0xFF00FF00)));
        last = last->next();
    }
    return first;
}

// The shadow member is a plain pointer, so comparing or copying the pointer itself would compile
// but be wrong. Equality has to follow both chains, and a copy needs nodes of its own.
TEST(StyleRareInheritedData, ShadowsCompareByContentAndCopyDeeply) {
    RefPtr<StyleRareInheritedData> a = StyleRareInheritedData::create();
    RefPtr<StyleRareInheritedData> b = StyleRareInheritedData::create();
    a->textShadow = shadowChain(3);
    b->textShadow = shadowChain(3);
    EXPECT_TRUE(a->shadowDataEquivalent(*b));
    // Adds a fourth node behind three equal ones, so the difference lies in the length alone.
    b->textShadow->next()->next()->setNext(shadowChain(1));
    EXPECT_FALSE(a->shadowDataEquivalent(*b));

    RefPtr<StyleRareInheritedData> copy = a->copy();
    // Both the first and the second node are checked, since a copy of the head alone could still
    // share the rest.
    EXPECT_NE(copy->textShadow, a->textShadow);
    EXPECT_NE(copy->textShadow->next(), a->textShadow->next());
    EXPECT_TRUE(*copy == *a);
}

// A chain this long would need one stack frame per node if copying or deletion were recursive.
TEST(StyleRareInheritedData, LongShadowChainsAreCopiedAndDeletedWhole) {
    RefPtr<StyleRareInheritedData> s = StyleRareInheritedData::create();
    s->textShadow = shadowChain(100000);
    RefPtr<StyleRareInheritedData> copy = s->copy();
    EXPECT_TRUE(*copy == *s);
    const ShadowData* last = copy->textShadow;
    // Walks to the end because a copy cut short would still have a correct beginning. With x
    // counting from 0, the last of 100000 nodes has 99999.
    while (last->next())
        last = last->next();
    EXPECT_EQ(last->x(), 99999);
    // Each record deletes its own chain. If the two shared nodes, the second deletion would hit
    // memory that is already freed.
    copy = nullptr;
    s = nullptr;
}

// A rare non-inherited record as a style holds it: with its four sub-records.
RefPtr<StyleRareNonInheritedData> rareWithSubRecords() {
    // A new record has none of the sub-records, and init() gives each one its initial values. The
    // mutations rely on this, because they reach into the sub-records through access().
    RefPtr<StyleRareNonInheritedData> s = StyleRareNonInheritedData::create();
    s->flexibleBox.init();
    s->marquee.init();
    s->multiCol.init();
    s->transform.init();
    return s;
}

// Sub-records are absent at first, while the mask is part of the record itself: a single layer of
// mask type with no successor.
TEST(StyleRareNonInheritedData, InitialValues) {
    RefPtr<StyleRareNonInheritedData> s = StyleRareNonInheritedData::create();
    EXPECT_EQ(s->lineClamp, -1);
    EXPECT_EQ(s->opacity, 1.0f);
    EXPECT_FALSE(s->flexibleBox);
    EXPECT_FALSE(s->transform);
    EXPECT_EQ(s->mask.type(), MaskFillLayer);
    EXPECT_EQ(s->mask.next(), nullptr);
    EXPECT_EQ(s->perspectiveOriginX.word(), 102402u);
    EXPECT_EQ(s->perspectiveOriginY.word(), 102402u);
}

TEST(StyleRareNonInheritedData, EveryFieldTakesPartInEquality) {
    using R = StyleRareNonInheritedData;
    // Sub-records are tested in two ways, by changing a field inside one and by removing it, as
    // present and absent must differ. For owned members such as content, shadows and animation
    // lists, even an empty object differs from none.
    std::vector<Mutator<R>> mutators = {
        {"line clamp", [](R& s) { s.lineClamp = 2; }},
        {"opacity", [](R& s) { s.opacity = 0.5f; }},
        {"opacity NaN", [](R& s) { s.opacity = NAN; }},
        {"flexible box", [](R& s) { s.flexibleBox.access()->flex = 1; }},
        {"flexible box absent", [](R& s) { s.flexibleBox.clear(); }},
        {"marquee", [](R& s) { s.marquee.access()->speed = 10; }},
        {"marquee absent", [](R& s) { s.marquee.clear(); }},
        {"columns", [](R& s) { s.multiCol.access()->count = 2; }},
        {"transform", [](R& s) { s.transform.access()->z = 1; }},
        {"transform absent", [](R& s) { s.transform.clear(); }},
        {"content", [](R& s) { s.content.set(new ContentData); }},
        {"counter directives", [](R& s) { s.counterDirectives.set(new CounterDirectiveMap); }},
        {"user drag", [](R& s) { s.userDrag = 1; }},
        {"text overflow", [](R& s) { s.textOverflow = 1; }},
        {"margin top collapse", [](R& s) { s.marginTopCollapse = 2; }},
        {"margin bottom collapse", [](R& s) { s.marginBottomCollapse = 1; }},
        {"quote colour", [](R& s) { s.matchQuoteColor = 1; }},
        {"appearance", [](R& s) { s.appearance = 40; }},
        {"border fit", [](R& s) { s.borderFit = 1; }},
        {"box shadow", [](R& s) { s.boxShadow.set(new ShadowData); }},
        {"reflection", [](R& s) { s.boxReflect = StyleReflection::create(); }},
        {"animations", [](R& s) { s.animations.set(new AnimationList); }},
        {"transitions", [](R& s) { s.transitions.set(new AnimationList); }},
        {"mask", [](R& s) { s.mask.setRepeat(RepeatXFill); }},
        {"mask chain", [](R& s) { s.mask.setNext(new FillLayer(MaskFillLayer)); }},
        {"mask box image", [](R& s) { s.maskBoxImage.setHorizontalRule(RepeatImageRule); }},
        {"transform style", [](R& s) { s.transformStyle3D = 1; }},
        {"backface", [](R& s) { s.backfaceVisibility = 1; }},
        {"perspective", [](R& s) { s.perspective = 100; }},
        {"perspective origin x", [](R& s) { s.perspectiveOriginX = Length(0, Fixed); }},
        {"perspective origin y", [](R& s) { s.perspectiveOriginY = Length(6400, Percent, true); }},
    };
    // The factory with sub-records is needed here: without them, clearing one would change nothing
    // and the record would stay equal.
    expectEachMutationCounts<R>(rareWithSubRecords, mutators);
    // Records without sub-records compare equal too.
    EXPECT_TRUE(*StyleRareNonInheritedData::create() == *StyleRareNonInheritedData::create());
    // A NaN is never equal, not even to itself.
    RefPtr<StyleRareNonInheritedData> nan = rareWithSubRecords();
    // Also rules out a shortcut: comparing a record with itself must still look at the fields
    // instead of accepting the equal address.
    nan->opacity = NAN;
    EXPECT_FALSE(*nan == *nan);
}

// Two records get separate objects with equal content, then one of them is altered. Each
// alteration is undone, because the comparisons of the whole records at the end need the other
// members to be equal again.
TEST(StyleRareNonInheritedData, OwnedMembersCompareByContent) {
    RefPtr<StyleRareNonInheritedData> a = rareWithSubRecords();
    RefPtr<StyleRareNonInheritedData> b = rareWithSubRecords();

    a->boxReflect = StyleReflection::create();
    b->boxReflect = StyleReflection::create();
    EXPECT_TRUE(a->reflectionDataEquivalent(*b));
    // The offset alone is changed, so separate reflections are told apart by what they contain.
    b->boxReflect->setOffset(Length(1, Fixed));
    EXPECT_FALSE(a->reflectionDataEquivalent(*b));
    // Both records now hold the same reflection, which removes the difference in offset.
    b->boxReflect = a->boxReflect;

    a->content.set(new ContentData);
    a->content->setText("x");
    b->content.set(new ContentData);
    b->content->setText("x");
    EXPECT_TRUE(a->contentDataEquivalent(*b));
    // The text is still equal, and the extra node makes the chain longer.
    b->content->setNext(new ContentData);
    EXPECT_FALSE(a->contentDataEquivalent(*b));
    // Cuts the chain back to one node, so that content does not disturb the counter checks.
    b->content->setNext(nullptr);

    a->counterDirectives.set(new CounterDirectiveMap);
    b->counterDirectives.set(new CounterDirectiveMap);
    // Both maps use the same string object as their key, and the local reference keeps it alive
    // meanwhile.
    RefPtr<StringImpl> name = AtomicString("chapter").impl();
    a->counterDirectives->set(name, CounterDirectives{true, 0, false, 0});
    // One map has an entry and the other is empty, which differs even though both maps exist.
    EXPECT_FALSE(*a == *b);
    b->counterDirectives->set(name, CounterDirectives{true, 0, false, 0});
    EXPECT_TRUE(*a == *b);
    // Replaces the entry under the same key. The maps have equal keys and sizes, so only the
    // number changed from 0 to 1 can make them unequal.
    b->counterDirectives->set(name, CounterDirectives{true, 1, false, 0});
    EXPECT_FALSE(*a == *b);
}

// A copy is not a full duplicate: generated content and counter directives stay behind with the
// source. Code that copies a record and needs them has to set them again.
TEST(StyleRareNonInheritedData, CopyDropsContentAndCounterDirectives) {
    RefPtr<StyleRareNonInheritedData> s = rareWithSubRecords();
    s->content.set(new ContentData);
    s->content->setImage(TestStyleImage::create(&styleImageA));
    RefPtr<StyleRareNonInheritedData> copy = s->copy();
    EXPECT_EQ(copy->content.get(), nullptr);
    // Follows from the missing content: a copy compares unequal to its source as long as the
    // source has any.
    EXPECT_FALSE(*copy == *s);

    // Content is removed first, so the next copy differs from the source by the counter directives
    // alone.
    s->content.clear();
    s->counterDirectives.set(new CounterDirectiveMap);
    copy = s->copy();
    EXPECT_EQ(copy->counterDirectives.get(), nullptr);
    EXPECT_FALSE(*copy == *s);
    s->counterDirectives.clear();
    // With both members gone from the source, nothing that a copy leaves out is left to differ.
    EXPECT_TRUE(*copy == *s);
}

// Fills the owned and shared members, then follows their reference counts through one copy and two
// deletions. Content and counter directives stay unset, as the copy would otherwise be unequal.
TEST(StyleRareNonInheritedData, CopySharesAndDeletionReleases) {
    int liveBefore = TestStyleImage::liveCount();
    RefPtr<StyleRareNonInheritedData> s = rareWithSubRecords();
    s->animations.set(new AnimationList);
    s->animations->append(Animation::create());
    s->animations->append(Animation::create());
    s->transitions.set(new AnimationList);
    s->transitions->append(Animation::create());
    s->mask.setImage(TestStyleImage::create(&styleImageA));
    // A second mask layer is needed to tell a copied chain from a shared one, since the first
    // layer is part of the record.
    s->mask.setNext(new FillLayer(MaskFillLayer));
    s->maskBoxImage.setImage(TestStyleImage::create(&styleImageB));
    s->boxReflect = StyleReflection::create();
    s->boxShadow.set(shadowChain(2));
    // These local references make the counts readable after the record is gone. They add one to
    // each count below.
    RefPtr<Animation> animation = s->animations->animation(1);
    RefPtr<Animation> transition = s->transitions->animation(0);

    RefPtr<StyleRareNonInheritedData> copy = s->copy();
    EXPECT_TRUE(*copy == *s);
    // A new list of the same descriptions, each counted once more.
    EXPECT_NE(copy->animations.get(), s->animations.get());
    EXPECT_EQ(copy->animations->animation(1), animation.get());
    EXPECT_EQ(copy->animations->capacity(), s->animations->capacity());
    // Three holders: the source's list, the copied list and the local reference.
    EXPECT_EQ(animation->refCount(), 3);
    EXPECT_EQ(transition->refCount(), 3);
    // Sub-records and the reflection are shared; the mask chain and shadows are copied.
    EXPECT_EQ(copy->marquee.get(), s->marquee.get());
    EXPECT_EQ(s->marquee->refCount(), 2);
    EXPECT_EQ(s->boxReflect->refCount(), 2);
    // Each record owns its mask layers and shadows outright, so it can change or delete them
    // without touching the other. The images inside the layers are still shared.
    EXPECT_NE(copy->mask.next(), s->mask.next());
    EXPECT_NE(copy->boxShadow.get(), s->boxShadow.get());
    EXPECT_EQ(s->mask.image()->refCount(), 2);
    EXPECT_EQ(s->maskBoxImage.image()->refCount(), 2);

    // Deleting the copy gives back one reference on each shared object and leaves the source's
    // list with both entries.
    copy = nullptr;
    EXPECT_EQ(animation->refCount(), 2);
    EXPECT_EQ(transition->refCount(), 2);
    EXPECT_EQ(s->marquee->refCount(), 1);
    EXPECT_EQ(s->boxReflect->refCount(), 1);
    EXPECT_EQ(s->mask.image()->refCount(), 1);
    EXPECT_EQ(s->animations->size(), 2u);

    s = nullptr;
    // Only the local reference is left, so the record's list released its entry when it was
    // deleted.
    EXPECT_EQ(animation->refCount(), 1);
    // Both images, in the mask and in the mask box, were held by the record alone and must be
    // gone.
    EXPECT_EQ(TestStyleImage::liveCount(), liveBefore);
}

// Besides the numbers, the list of operations takes part: one rotation against an empty list makes
// two records unequal.
TEST(StyleTransformData, InitialValuesAndEquality) {
    RefPtr<StyleTransformData> t = StyleTransformData::create();
    EXPECT_EQ(t->operations.size(), 0u);
    EXPECT_EQ(t->x.word(), 102402u);
    EXPECT_EQ(t->y.word(), 102402u);
    // The last change goes through the inner vector, which the operations object hands out for
    // writing.
    std::vector<Mutator<StyleTransformData>> mutators = {
        {"origin x", [](auto& s) { s.x = Length(0, Fixed); }},
        {"origin y", [](auto& s) { s.y = Length(); }},
        {"origin z", [](auto& s) { s.z = 2; }},
        {"origin z NaN", [](auto& s) { s.z = NAN; }},
        {"operations",
         [](auto& s) {
             s.operations.operations().append(
                 RotateTransformOperation::create(30, TransformOperation::Rotate));
         }},
    };
    expectEachMutationCounts<StyleTransformData>([] { return StyleTransformData::create(); },
                                                 mutators);
}

// The copy gets a vector of its own, but its entries are the same operation objects.
TEST(StyleTransformData, CopySharesTheOperationsWithTheSourceCapacity) {
    RefPtr<StyleTransformData> t = StyleTransformData::create();
    RefPtr<TransformOperation> rotation =
        RotateTransformOperation::create(45, TransformOperation::Rotate);
    t->operations.operations().append(rotation);
    // Reserves far more room than the single entry needs, so a capacity of 40 in the copy can only
    // have been taken over from the source.
    t->operations.operations().reserveCapacity(40);
    RefPtr<StyleTransformData> copy = t->copy();
    EXPECT_TRUE(*copy == *t);
    EXPECT_EQ(copy->operations.at(0), rotation.get());
    EXPECT_EQ(copy->operations.operations().capacity(), 40u);
    // The local reference and the two vectors make three. Deleting the copy drops its vector and
    // brings the count back to two.
    EXPECT_EQ(rotation->refCount(), 3);
    copy = nullptr;
    EXPECT_EQ(rotation->refCount(), 2);
}

} // namespace
