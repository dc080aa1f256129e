// Generated content of the before and after pseudo-elements: made from the pseudo style's
// content items, restyled in place, rebuilt after a change that detaches, destroyed when no
// longer wanted; counters inside it invalidated.
#include "tests/support/RenderFixture.h"

#include "core/document/style/ContentData.h"
#include "core/document/style/RenderStyle.h"
#include "document/rendering/RenderObjectChildList.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessaron;
using RenderFixture::Scene;

// A pseudo style of `type` showing `text` (no content when null) with `display`.
RefPtr<RenderStyle> pseudoStyle(int type, const char* text,
                                int display = RenderObject::DisplayInline) {
    RefPtr<RenderStyle> style = RenderStyle::create();
    style->setStyleType(type);
    style->setDisplay(display);
    if (text)
        style->setContent(String(text));
    return style;
}

struct Owner {
    Scene scene;
    RenderBlock* owner;
    RefPtr<RenderStyle> style;

    explicit Owner(RenderBlock* block = nullptr) {
        owner = block ? block : scene.forElement<RenderBlock>("div");
        scene.view()->addChild(owner);
        style = RenderStyle::create();
        style->setDisplay(RenderObject::DisplayBlock);
        owner->setStyle(style);
        owner->addChild(scene.make<RenderText>(scene.document(), String("body")));
    }
    // Replaces the owner's pseudo style of the type and brings the content up to date.
    void update(int type, const RefPtr<RenderStyle>& pseudo) {
        style->removeCachedPseudoStyle(type);
        if (pseudo)
            style->addCachedPseudoStyle(pseudo);
        owner->children()->updateBeforeAfterContent(owner, type);
    }
};

String textOf(RenderObject* container) {
    String text;
    for (RenderObject* child = container->firstChild(); child; child = child->nextSibling()) {
        if (child->isText())
            text = text + static_cast<RenderText*>(child)->text();
    }
    return text;
}

TEST(GeneratedContent, MadeRestyledRebuiltAndDestroyed) {
    Owner t;
    t.update(RenderObject::Before, pseudoStyle(RenderObject::Before, "<<"));
    RenderObject* before = t.owner->firstChild();
    ASSERT_TRUE(before && before->isAnonymous());
    EXPECT_EQ(before->styleType(), RenderObject::Before);
    EXPECT_TRUE(before->isRenderInline());
    EXPECT_EQ(textOf(before), String("<<"));

    t.update(RenderObject::After, pseudoStyle(RenderObject::After, ">>"));
    RenderObject* after = t.owner->lastChild();
    EXPECT_EQ(after->styleType(), RenderObject::After);
    EXPECT_EQ(textOf(after), String(">>"));

    // A colour change restyles in place: the text takes the new style.
    RefPtr<RenderStyle> recoloured = pseudoStyle(RenderObject::Before, "<<");
    recoloured->setColor(Color(0xFFFF0000));
    t.update(RenderObject::Before, recoloured);
    EXPECT_EQ(t.owner->firstChild(), before);
    EXPECT_EQ(before->style(), recoloured.get());
    EXPECT_EQ(before->firstChild()->style(), recoloured.get());

    // New content detaches: the container is rebuilt.
    t.update(RenderObject::Before, pseudoStyle(RenderObject::Before, "[["));
    EXPECT_EQ(t.owner->firstChild()->styleType(), RenderObject::Before);
    EXPECT_EQ(textOf(t.owner->firstChild()), String("[["));
    EXPECT_EQ(t.owner->firstChild()->nextSibling()->isText(), true);

    // Display none, or no pseudo style at all, destroys it and makes none.
    int live = t.scene.arena()->liveBlocks();
    t.update(RenderObject::Before,
             pseudoStyle(RenderObject::Before, "<<", RenderObject::DisplayNone));
    EXPECT_TRUE(t.owner->firstChild()->isText());
    EXPECT_EQ(t.scene.arena()->liveBlocks(), live - 2);
    t.update(RenderObject::After, nullptr);
    EXPECT_TRUE(t.owner->lastChild()->isText());
}

TEST(GeneratedContent, ImagesAndCountersGetRenderersOfTheirOwn) {
    Owner t;
    RefPtr<RenderStyle> pseudo = pseudoStyle(RenderObject::After, "n=");
    pseudo->setContent(new CounterContent(AtomicString("item"), 0, AtomicString(".")), true);
    pseudo->setContent(PassRefPtr<StyleImage>(nullptr), true);
    t.update(RenderObject::After, pseudo);
    RenderObject* after = t.owner->lastChild();
    RenderObject* text = after->firstChild();
    RenderObject* counter = text->nextSibling();
    RenderObject* image = counter->nextSibling();
    ASSERT_TRUE(image);
    EXPECT_STREQ(text->renderName(), "RenderTextFragment");
    EXPECT_TRUE(counter->isCounter());
    EXPECT_EQ(static_cast<RenderCounter*>(counter)->identifier(), AtomicString("item"));
    EXPECT_STREQ(image->renderName(), "RenderImageGeneratedContent");
    // The image's style inherits from the pseudo style without being it.
    EXPECT_NE(image->style(), pseudo.get());
    EXPECT_FALSE(image->style()->inheritedNotEqual(pseudo.get()));

    t.owner->children()->invalidateCounters(t.owner);
    EXPECT_EQ(static_cast<RenderCounter*>(counter)->invalidations(), 1);

    // A restyle gives images a fresh inheriting style and texts the pseudo style.
    RefPtr<RenderStyle> same = pseudoStyle(RenderObject::After, "n=");
    same->setContent(new CounterContent(AtomicString("item"), 0, AtomicString(".")), true);
    same->setContent(PassRefPtr<StyleImage>(nullptr), true);
    same->setColor(Color(0xFF00FF00));
    RenderStyle* imageStyle = image->style();
    t.update(RenderObject::After, same);
    EXPECT_EQ(t.owner->lastChild(), after);
    EXPECT_EQ(text->style(), same.get());
    EXPECT_NE(image->style(), imageStyle);
    EXPECT_EQ(image->style()->color(), Color(0xFF00FF00));
}

TEST(GeneratedContent, NoNestingAndListMarkersAreSkipped) {
    Owner t;
    // Before content goes in front of everything; a list marker in front of it is skipped
    // when the content is looked for again, so it is restyled where it is.
    auto* marker = t.scene.anonymous<RenderListMarker>();
    t.owner->addChild(marker, t.owner->firstChild());
    t.update(RenderObject::Before, pseudoStyle(RenderObject::Before, "1"));
    RenderObject* before = t.owner->firstChild();
    EXPECT_EQ(before->styleType(), RenderObject::Before);
    t.owner->removeChild(before);
    t.owner->addChild(before, marker->nextSibling());
    EXPECT_EQ(t.owner->firstChild(), marker);
    RefPtr<RenderStyle> recoloured = pseudoStyle(RenderObject::Before, "1");
    recoloured->setColor(Color(0xFFFF0000));
    t.update(RenderObject::Before, recoloured);
    EXPECT_EQ(marker->nextSibling(), before);
    EXPECT_EQ(before->style(), recoloured.get());
    EXPECT_TRUE(before->nextSibling()->isText());

    // The generated container itself gets none.
    RenderObject* container = marker->nextSibling();
    auto* containerStyle = container->style();
    containerStyle->addCachedPseudoStyle(pseudoStyle(RenderObject::Before, "x"));
    container->virtualChildren()->updateBeforeAfterContent(container, RenderObject::Before);
    EXPECT_EQ(textOf(container), String("1"));
    EXPECT_EQ(container->firstChild(), container->lastChild());
    EXPECT_TRUE(container->firstChild()->isText());

    // A marker belongs to its list, which this plain block is not: the test destroys it.
    t.owner->removeChild(marker);
    marker->destroy();
}

TEST(GeneratedContent, InlineOwnersTakeInlineContentAndSplitItWithTheirContinuation) {
    struct Case {
        int display, floating, position;
        int expected;
    } cases[] = {
        {RenderObject::DisplayBlock, 0, RenderObject::StaticPosition, RenderObject::DisplayInline},
        {RenderObject::DisplayBlock, 1, RenderObject::StaticPosition, RenderObject::DisplayBlock},
        {RenderObject::DisplayBlock, 0, RenderObject::AbsolutePosition, RenderObject::DisplayBlock},
        {RenderObject::DisplayInlineBlock, 0, RenderObject::StaticPosition,
         RenderObject::DisplayInlineBlock},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto* span = scene.forElement<RenderInline>("span");
        scene.view()->addChild(span);
        RefPtr<RenderStyle> style = RenderStyle::create();
        span->setStyle(style);
        RefPtr<RenderStyle> pseudo = pseudoStyle(RenderObject::Before, "x", c.display);
        pseudo->setFloating(c.floating);
        pseudo->setPosition(c.position);
        style->addCachedPseudoStyle(pseudo);
        span->children()->updateBeforeAfterContent(span, RenderObject::Before);
        EXPECT_EQ(pseudo->display(), c.expected) << c.display << " " << c.floating;
        ASSERT_TRUE(span->firstChild());
    }

    // The first part of a split inline shows no after content; its continuation no before.
    Scene scene;
    auto* first = scene.forElement<RenderInline>("q");
    auto* rest = scene.make<RenderInline>(first->node());
    scene.view()->addChild(first);
    scene.view()->addChild(rest);
    first->setContinuation(rest);
    for (RenderInline* part : {first, rest}) {
        RefPtr<RenderStyle> style = RenderStyle::create();
        style->addCachedPseudoStyle(pseudoStyle(RenderObject::Before, "“"));
        style->addCachedPseudoStyle(pseudoStyle(RenderObject::After, "”"));
        part->setStyle(style);
        part->children()->updateBeforeAfterContent(part, RenderObject::Before);
        part->children()->updateBeforeAfterContent(part, RenderObject::After);
    }
    ASSERT_TRUE(first->firstChild());
    EXPECT_EQ(first->firstChild()->styleType(), RenderObject::Before);
    EXPECT_EQ(first->firstChild(), first->lastChild());
    ASSERT_TRUE(rest->firstChild());
    EXPECT_EQ(rest->firstChild()->styleType(), RenderObject::After);
    EXPECT_EQ(rest->firstChild(), rest->lastChild());
}

TEST(GeneratedContent, TablePartsKeepTheContentBelowTheirFirstChildren) {
    Scene scene;
    auto* row = scene.forElement<RenderTableRow>("tr");
    scene.view()->addChild(row);
    RefPtr<RenderStyle> pseudo =
        pseudoStyle(RenderObject::After, nullptr, RenderObject::DisplayTable);
    pseudo->setContent(new CounterContent(AtomicString("row"), 0, AtomicString()), false);
    RefPtr<RenderStyle> style = RenderStyle::create();
    style->addCachedPseudoStyle(pseudo);
    row->setStyle(style);
    row->children()->updateBeforeAfterContent(row, RenderObject::After);
    RenderObject* table = row->lastChild();
    ASSERT_TRUE(table && table->isTable());
    // A table container: its generated parent is its first text, reached through first
    // children; counters among that text's (absent) children are not found.
    auto* cell = scene.anonymous<RenderBlock>();
    table->addChild(cell, table->firstChild());
    row->children()->invalidateCounters(row);
    EXPECT_EQ(static_cast<RenderCounter*>(table->lastChild())->invalidations(), 0);
}

} // namespace
