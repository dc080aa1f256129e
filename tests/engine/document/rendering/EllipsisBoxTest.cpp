// The ellipsis box: the truncation string drawn in the line's style (fill colour set only when
// it differs, the text shadow around the text), the markup box after it at offsets that align
// the two baselines, and hit tests that skip a hidden box unless its markup box is hit.
#include "tests/support/RenderFixture.h"

#include "core/document/style/RenderStyle.h"
#include "core/document/style/ShadowData.h"
#include "core/graphics/GraphicsContext.h"
#include "core/graphics/fonts/FontSelector.h"
#include "document/rendering/EllipsisBox.h"
#include "document/rendering/HitTestResult.h"
#include "graphics/fonts/Font.h"
#include "graphics/fonts/SimpleFontData.h"
#include "tests/engine/graphics/fonts/FontTestDescriptions.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessaron;
using RenderFixture::Scene;

Font fixedFont(float size) {
    Font font(FontTest::describe({"fixed"}, size), 0, 0);
    font.update(nullptr);
    return font;
}

RefPtr<RenderStyle> textStyle(float size, const Color& color) {
    RefPtr<RenderStyle> style = RenderStyle::create();
    style->setFont(fixedFont(size));
    style->setColor(color);
    return style;
}

int ascentOf(const RenderObject* renderer) {
    return renderer->style()->font().primaryFont()->ascent();
}

struct Line {
    Scene scene;
    RenderBlock* block;
    RenderInline* markupRenderer;

    Line() {
        block = scene.forElement<RenderBlock>("div");
        scene.view()->addChild(block);
        block->setStyle(textStyle(16, Color(0xFF0000FF)));
        markupRenderer = scene.forElement<RenderInline>("b");
        block->addChild(markupRenderer);
        markupRenderer->setStyle(textStyle(32, Color(0xFF000000)));
    }
};

TEST(EllipsisBox, PaintsTheStringInTheLineStyleAndTheMarkupAfterIt) {
    Line t;
    EllipsisBox markup(t.markupRenderer, String("m"), 40, 2, 10, 30, false, nullptr);
    EllipsisBox box(t.block, String("..."), 100, 5, 24, 16, false, &markup);
    EXPECT_EQ(box.height(), 16);

    GraphicsContext context;
    context.setRecording(true);
    PaintInfo info;
    info.context = &context;
    box.paint(info, 7, 9);

    // The colour is set once (the markup's black is the context's own already); no shadow.
    ASSERT_GE(context.calls().size(), 1u);
    EXPECT_EQ(context.calls()[0].type, GraphicsContext::Call::SetFillColor);
    EXPECT_EQ(context.calls()[0].color, Color(0xFF0000FF));
    ASSERT_EQ(context.drawnGlyphs().size(), 4u);
    int ascent = ascentOf(t.block);
    EXPECT_EQ(context.drawnGlyphs()[0].point, FloatPoint(7 + 100, 9 + 5 + ascent));
    // The markup box starts at the ellipsis' right end with its baseline on the ellipsis'.
    int markupAscent = ascentOf(t.markupRenderer);
    int mx = 7 + 100 + 24 - 40;
    int my = 9 + 5 + ascent - (2 + markupAscent);
    EXPECT_EQ(context.drawnGlyphs()[3].point, FloatPoint(mx + 40, my + 2 + markupAscent));
    EXPECT_EQ(context.drawnGlyphs()[3].point.y(), context.drawnGlyphs()[0].point.y());

    // Painting again with the colour in place sets nothing; the markup's black is set back.
    size_t calls = context.calls().size();
    context.setFillColor(Color(0xFF0000FF));
    box.paint(info, 7, 9);
    EXPECT_EQ(context.calls()[calls + 1].type, GraphicsContext::Call::SetFillColor);
    EXPECT_EQ(context.calls()[calls + 1].color, Color(0xFF000000));
}

TEST(EllipsisBox, TextShadowsAreSetForTheTextOnly) {
    Line t;
    RefPtr<RenderStyle> style = textStyle(16, Color(0xFF0000FF));
    style->setTextShadow(new ShadowData(2, 3, 4, NormalShadow, Color(0x80000000)));
    t.block->setStyle(style);
    EllipsisBox box(t.block, String("..."), 0, 0, 24, 16, false, nullptr);
    GraphicsContext context;
    context.setRecording(true);
    PaintInfo info;
    info.context = &context;
    box.paint(info, 0, 0);
    ASSERT_EQ(context.calls().size(), 3u);
    const auto& set = context.calls()[1];
    EXPECT_EQ(set.type, GraphicsContext::Call::SetShadow);
    EXPECT_EQ(set.rect, FloatRect(2, 3, 4, 0));
    EXPECT_EQ(set.color, Color(0x80000000));
    EXPECT_EQ(context.calls()[2].type, GraphicsContext::Call::ClearShadow);
    EXPECT_FALSE(context.hasShadow());
}

TEST(EllipsisBox, FirstLinesUseTheFirstLineStyleWhenTheDocumentHasSuchRules) {
    Line t;
    RefPtr<RenderStyle> firstLine = textStyle(16, Color(0xFF00FF00));
    firstLine->setStyleType(RenderObject::FirstLine);
    t.block->style()->addCachedPseudoStyle(firstLine);
    EllipsisBox box(t.block, String("."), 0, 0, 8, 16, true, nullptr);
    for (bool rules : {false, true}) {
        t.scene.document()->setUsesFirstLineRules(rules);
        GraphicsContext context;
        context.setRecording(true);
        PaintInfo info;
        info.context = &context;
        box.paint(info, 0, 0);
        ASSERT_FALSE(context.calls().isEmpty());
        EXPECT_EQ(context.calls()[0].color, rules ? Color(0xFF00FF00) : Color(0xFF0000FF));
    }
}

TEST(EllipsisBox, HitTests) {
    Line t;
    EllipsisBox markup(t.markupRenderer, String("m"), 40, 2, 10, 30, false, nullptr);
    EllipsisBox box(t.block, String("..."), 100, 5, 24, 16, false, &markup);
    HitTestRequest request;
    auto hit = [&](int x, int y) {
        HitTestResult result{IntPoint(x, y)};
        bool inside = box.nodeAtPoint(request, result, x, y, 0, 0);
        return std::pair(inside, result.innerNode());
    };
    Node* blockNode = t.block->node();
    Node* markupNode = t.markupRenderer->node();
    // Inside the box (right and bottom edges out), outside it, and on the markup box.
    EXPECT_EQ(hit(100, 5), std::pair(true, blockNode));
    EXPECT_EQ(hit(123, 20), std::pair(true, blockNode));
    EXPECT_EQ(hit(124, 20).first, false);
    EXPECT_EQ(hit(100, 21).first, false);
    int markupLeft = 100 + 24;
    int markupTop = 5 + ascentOf(t.block) - ascentOf(t.markupRenderer);
    EXPECT_EQ(hit(markupLeft + 1, markupTop + 2 + 1), std::pair(true, markupNode));

    // A hidden box, or one that takes no pointer events, is hit only through its markup box.
    for (int hidden : {0, 1}) {
        RefPtr<RenderStyle> style = textStyle(16, Color(0xFF0000FF));
        if (hidden)
            style->setVisibility(RenderObject::Hidden);
        else
            style->setPointerEvents(0);
        t.block->setStyle(style);
        EXPECT_FALSE(hit(101, 6).first);
        EXPECT_EQ(hit(markupLeft + 1, markupTop + 3), std::pair(true, markupNode));
    }
}

} // namespace
