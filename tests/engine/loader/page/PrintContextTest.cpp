#include "loader/page/PrintContext.h"

#include "core/document/rendering/RenderLayer.h"
#include "core/graphics/GraphicsContext.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "graphics/geometry/FloatRect.h"
#include "tests/support/RenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Tessaron;

// A frame with a view showing a laid-out document of the given width and height.
class PrintContextTest : public ::testing::Test {
protected:
    PrintContextTest() {
        page.setMainFrame(frame);
        frame->setDocument(scene.document());
        view = FrameView::create(frame.get());
        frame->setView(view);
        scene.view()->createLayer();
    }
    ~PrintContextTest() override { frame->setDocument(nullptr); }

    void layOut(int width, int height) {
        scene.view()->setOverflowWidth(width);
        scene.view()->layer()->setHeight(height);
    }

    // Each page as "y+height", with the width checked separately.
    std::vector<std::string> pages(int expectedWidth) const {
        std::vector<std::string> out;
        for (const IntRect& rect : printContext.pageRects()) {
            EXPECT_EQ(0, rect.x());
            EXPECT_EQ(expectedWidth, rect.width());
            out.push_back(std::to_string(rect.y()) + "+" + std::to_string(rect.height()));
        }
        return out;
    }

    RenderFixture::Scene scene;
    Page page;
    RefPtr<Frame> frame = Frame::create(&page);
    RefPtr<FrameView> view;
    PrintContext printContext{frame.get()};
};

using Pages = std::vector<std::string>;

TEST_F(PrintContextTest, BeginAndEndSwitchTheLayout) {
    printContext.begin(400);
    EXPECT_TRUE(frame->printingLayout().printing);
    EXPECT_FLOAT_EQ(500, frame->printingLayout().minPageWidth);
    EXPECT_FLOAT_EQ(800, frame->printingLayout().maxPageWidth);
    EXPECT_TRUE(frame->printingLayout().adjustViewSize);
    printContext.end();
    EXPECT_FALSE(frame->printingLayout().printing);
    EXPECT_FLOAT_EQ(0, frame->printingLayout().minPageWidth);
    EXPECT_FLOAT_EQ(0, frame->printingLayout().maxPageWidth);
    EXPECT_TRUE(frame->printingLayout().adjustViewSize);
}

// Paper of 800 x 1000 over a document 800 wide: pages of 1000.
TEST_F(PrintContextTest, PageRects) {
    const FloatRect paper(0, 0, 800, 1000);
    float pageHeight = -1;
    struct Case {
        int docHeight;
        float header, footer, userScale;
        Pages expected;
        int width;
    };
    const Case cases[] = {
        {500, 0, 0, 1, {"0+500"}, 800},
        {0, 0, 0, 1, {"0+1"}, 800},
        {2000, 0, 0, 1, {"0+1000", "1000+1000"}, 800},
        {2001, 0, 0, 1, {"0+1000", "1000+1000", "2000+1"}, 800},
        {2000, 100, 150, 1, {"0+750", "750+750", "1500+500"}, 800},
        // The user scale changes only the width.
        {2000, 0, 0, 2, {"0+1000", "1000+1000"}, 400},
        {2000, 0, 0, 0.3f, {"0+1000", "1000+1000"}, 2666},
    };
    for (const Case& c : cases) {
        layOut(800, c.docHeight);
        printContext.computePageRects(paper, c.header, c.footer, c.userScale, pageHeight);
        EXPECT_EQ(c.expected, pages(c.width)) << c.docHeight << " " << c.header;
        EXPECT_FLOAT_EQ(1000, pageHeight);
    }
}

TEST_F(PrintContextTest, NoPages) {
    layOut(800, 2000);
    float pageHeight = -1;
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 0, 0, 1, pageHeight);
    ASSERT_EQ(2, printContext.pageCount());

    // Each call starts over.
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 0, 0, 0, pageHeight);
    EXPECT_EQ(0, printContext.pageCount());
    EXPECT_EQ(0, pageHeight);
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 0, 0, -1, pageHeight);
    EXPECT_EQ(0, printContext.pageCount());
    // Header and footer take the whole page: the height before them is still given.
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 600, 400, 1, pageHeight);
    EXPECT_EQ(0, printContext.pageCount());
    EXPECT_FLOAT_EQ(1000, pageHeight);
    // Paper without a size.
    printContext.computePageRects(FloatRect(), 0, 0, 1, pageHeight);
    EXPECT_EQ(0, printContext.pageCount());

    // A frame without a view cannot print.
    frame->setView(nullptr);
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 0, 0, 1, pageHeight);
    EXPECT_EQ(0, printContext.pageCount());
    EXPECT_EQ(0, pageHeight);
}

TEST_F(PrintContextTest, BottomsAvoidCuttingRuns) {
    layOut(800, 2500);
    // A line across the first bottom moves it up; two lines across the second move it to the
    // top of the first of them.
    view->setUnbreakableRuns({{950, 1050}, {1890, 1910}, {1905, 2100}});
    float pageHeight;
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 0, 0, 1, pageHeight);
    EXPECT_EQ((Pages{"0+950", "950+940", "1890+610"}), pages(800));

    // A run taller than a page cannot be kept whole: pages of one pixel until it fits.
    view->setUnbreakableRuns({{100, 1103}});
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 0, 0, 1, pageHeight);
    EXPECT_EQ((Pages{"0+100", "100+1", "101+1", "102+1", "103+1000", "1103+1000", "2103+397"}),
              pages(800));
}

// Past 2^24 a float no longer moves by one pixel: a document that tall whose view asks for
// pages of one pixel there must still come to an end.
TEST_F(PrintContextTest, VeryTallDocumentWithOnePixelPagesEnds) {
    const int twoTo24 = 1 << 24;
    const int pageHeight = 1 << 23;
    layOut(1024, twoTo24 + pageHeight + 16);
    view->setUnbreakableRuns(
        {{static_cast<float>(twoTo24 - 4), static_cast<float>(twoTo24 + pageHeight + 8)}});
    float outPageHeight;
    printContext.computePageRects(FloatRect(0, 0, 1024, static_cast<float>(pageHeight)), 0, 0, 1,
                                  outPageHeight);
    ASSERT_FLOAT_EQ(static_cast<float>(pageHeight), outPageHeight);
    const auto& rects = printContext.pageRects();
    ASSERT_GT(rects.size(), 3u);
    // Consecutive pages, one pixel high from the run's top until the run fits on a page.
    for (size_t i = 1; i < rects.size(); ++i)
        EXPECT_EQ(rects[i - 1].y() + rects[i - 1].height(), rects[i].y()) << i;
    EXPECT_EQ(twoTo24 + pageHeight + 16, rects.last().y() + rects.last().height());
}

TEST_F(PrintContextTest, SpoolPage) {
    layOut(800, 2500);
    float pageHeight;
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 0, 0, 2, pageHeight);
    ASSERT_EQ(3, printContext.pageCount());

    GraphicsContext context;
    context.setRecording(true);
    printContext.spoolPage(context, 1, 200);
    using Call = GraphicsContext::Call;
    const auto& calls = context.calls();
    ASSERT_EQ(5u, calls.size());
    EXPECT_EQ(Call::Save, calls[0].type);
    EXPECT_EQ(Call::Scale, calls[1].type);
    EXPECT_FLOAT_EQ(0.5f, calls[1].rect.x());
    EXPECT_FLOAT_EQ(0.5f, calls[1].rect.y());
    EXPECT_EQ(Call::Translate, calls[2].type);
    EXPECT_FLOAT_EQ(0, calls[2].rect.x());
    EXPECT_FLOAT_EQ(-1000, calls[2].rect.y());
    EXPECT_EQ(Call::Clip, calls[3].type);
    EXPECT_EQ(FloatRect(0, 1000, 400, 1000), calls[3].rect);
    EXPECT_EQ(Call::Restore, calls[4].type);
    ASSERT_EQ(1u, view->paintedRects().size());
    EXPECT_EQ(IntRect(0, 1000, 400, 1000), view->paintedRects()[0]);

    // Page numbers outside the list paint nothing.
    for (int number : {-1, 3, std::numeric_limits<int>::max()})
        printContext.spoolPage(context, number, 200);
    EXPECT_EQ(5u, context.calls().size());
    EXPECT_EQ(1u, view->paintedRects().size());
}

TEST_F(PrintContextTest, PagesWithoutWidthPaintNothing) {
    layOut(0, 100);
    float pageHeight;
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 0, 0, 1, pageHeight);
    // Nothing wide: the page height is 0 too, so no pages at all.
    EXPECT_EQ(0, printContext.pageCount());

    layOut(1, 1);
    printContext.computePageRects(FloatRect(0, 0, 800, 1000), 0, 0, 4, pageHeight);
    ASSERT_EQ(1, printContext.pageCount());
    EXPECT_EQ(0, printContext.pageRects()[0].width());
    GraphicsContext context;
    context.setRecording(true);
    printContext.spoolPage(context, 0, 200);
    EXPECT_TRUE(context.calls().isEmpty());
    EXPECT_TRUE(view->paintedRects().isEmpty());
}

} // namespace
