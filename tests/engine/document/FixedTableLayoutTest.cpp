/*
 * Exercises the fixed table layout on small hand-built render trees. TableScene builds a table
 * with given effective columns, optional column elements and one row of cells, and its layout()
 * runs the preferred width pass before the layout pass and returns the column positions. Other
 * tests call calcWidthArray or calcPrefWidths directly to look at the widths collected before any
 * space is shared out. The last test feeds random tables through the same path and checks general
 * rules instead of exact numbers.
 */
#include "document/FixedTableLayout.h"

#include "support/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace RenderFixture;

namespace {

// A table in a scene: effective columns, column elements and one first row of cells.
struct TableScene {
    Scene scene;
    RenderTable* table;
    RenderTableSection* body = nullptr;
    RenderTableRow* row = nullptr;

    explicit TableScene(std::vector<int> spans, int width = 100) {
        table = scene.anonymous<RenderTable>();
        scene.view()->addChild(table);
        Zarn::Vector<int> effective;
        for (int span : spans)
            effective.append(span);
        table->setEffectiveColumns(effective);
        table->setFrameRect(IntRect(0, 0, width, 10));
    }
    RenderTableCol* col(Length width, int span = 1, RenderObject* parent = nullptr) {
        auto col = scene.anonymous<RenderTableCol>();
        col->setSpan(span);
        col->setStyleSize(width, Length());
        (parent ? parent : table)->addChild(col);
        return col;
    }
    RenderTableCell* cell(Length width, int span = 1) {
        // The section and row are made with the first cell and reused by later ones, so each cell
        // of a scene lands in the same first row.
        if (!row) {
            body = scene.anonymous<RenderTableSection>();
            table->addChild(body);
            table->setSections(nullptr, body, nullptr);
            row = scene.anonymous<RenderTableRow>();
            body->addChild(row);
        }
        auto cell = scene.anonymous<RenderTableCell>();
        cell->setColSpan(span);
        cell->setStyleSize(width, Length());
        // Starts the cell dirty so that a test can see calcWidthArray bring its preferred widths
        // up to date.
        cell->setPrefWidthsDirty(true, false);
        row->addChild(cell);
        return cell;
    }
    // Returns one position more than there are columns: the start of each column, then the end of
    // the last. Minimum and maximum must agree, because fixed layout takes no width from cell
    // contents.
    std::vector<int> layout() {
        FixedTableLayout fixed(table);
        int minWidth, maxWidth;
        fixed.calcPrefWidths(minWidth, maxWidth);
        EXPECT_EQ(minWidth, maxWidth);
        fixed.layout();
        auto& positions = table->columnPositions();
        return std::vector<int>(positions.begin(), positions.end());
    }
};

Length px(int v) {
    return Length(v, Fixed);
}
Length percent(int v) {
    // Percentages are stored multiplied by percentScale, so a plain number would be read as a much
    // smaller percentage.
    return Length(v * Length::percentScale, Percent);
}

} // namespace

TEST(FixedTableLayout, SpreadsTheTableWidthOverFixedPercentAndAutoColumns) {
    {
        TableScene t({1, 1});
        t.col(px(40));
        t.col(percent(10));
        // With no auto column the widths grow to fill the table: 40 px and 10% of 100 make 50, so
        // 40 doubles to 80 and the percent column gets the remaining 20.
        EXPECT_EQ(t.layout(), (std::vector<int>{0, 80, 100}));
    }
    {
        TableScene t({1, 1}, 101);
        // Two auto columns share 101 as 50 and 51; the last one takes the rounding remainder, so
        // no pixel is lost.
        EXPECT_EQ(t.layout(), (std::vector<int>{0, 50, 101}));
    }
    {
        // Too wide: nothing is scaled down and positions run past the table.
        TableScene t({1, 1});
        t.col(px(80));
        t.col(px(70));
        EXPECT_EQ(t.layout(), (std::vector<int>{0, 80, 150}));
    }
    {
        // Fixed columns wider than the table leave nothing, not less, to percentages.
        TableScene t({1, 1, 1});
        t.col(px(60));
        t.col(px(70));
        t.col(percent(10));
        auto positions = t.layout();
        EXPECT_EQ(positions, (std::vector<int>{0, 60, 130, 130}));
    }
    {
        // Spacing between columns and around them comes off the width first.
        TableScene t({1, 2}, 110);
        t.table->setHBorderSpacing(2);
        t.table->setBorders(0, 1, 0, 1);
        // W = 110 - 2 - 3 × 2 = 102; the auto span of 2 holds one spacing inside itself:
        // (102 - 30 - 2) + 2.
        t.col(px(30));
        // Each column's step includes one spacing: 30 + 2 = 32 for the first, then 72 + 2 more for
        // the second, which ends at 106.
        EXPECT_EQ(t.layout(), (std::vector<int>{0, 32, 106}));
    }
}

TEST(FixedTableLayout, ColumnElementsAppendAndSplitColumns) {
    TableScene t({1});
    t.col(px(10), 3);
    FixedTableLayout fixed(t.table);
    // The element spans 3 columns but the table has one. The first column takes 10, and the two
    // left over are appended as a single effective column of span 2 with 2 × 10 = 20.
    EXPECT_EQ(fixed.calcWidthArray(0), 30);
    ASSERT_EQ(t.table->numEffCols(), 2);
    EXPECT_EQ(t.table->spanOfEffCol(1), 2);
    EXPECT_EQ(fixed.widths()[0], px(10));
    EXPECT_EQ(fixed.widths()[1], px(20));

    TableScene split({3});
    auto group = split.col(px(5));
    split.col(Length(), 1, group); // takes the group's width
    split.col(px(7), 2);
    FixedTableLayout fixed2(split.table);
    // The single column of span 3 is split after its first part: the inner element gives 5 to that
    // part, and the next gives 2 × 7 = 14 to the remaining span of 2.
    EXPECT_EQ(fixed2.calcWidthArray(0), 5 + 14);
    EXPECT_EQ(split.table->numEffCols(), 2);
    EXPECT_EQ(fixed2.widths()[0], px(5));
    EXPECT_EQ(fixed2.widths()[1], px(14));
    EXPECT_EQ(group->prefWidthsCalls(), 1);
}

TEST(FixedTableLayout, FirstRowCellsFillColumnsNotSetByColumnElements) {
    struct Case {
        std::vector<int> spans;
        bool firstColumnSet;
        Length cellWidth;
        int cellSpan;
        std::vector<Length> want;
    } cases[] = {
        {{1, 1}, false, px(100), 2, {px(50), px(50)}},
        {{1, 1}, true, px(100), 2, {px(30), px(50)}},
        {{1, 1}, false, px(33), 2, {px(16), px(16)}},
        // A span past the last column stops there.
        {{1, 1}, false, px(90), 5, {px(18), px(18)}},
        {{1, 1}, false, percent(50), 2, {percent(25), percent(25)}},
    };
    // A cell's width is divided by its whole span, rounding down: 33 over 2 gives 16 each, and 90
    // over 5 gives 18 each although just two columns exist. A column already set to 30 keeps that,
    // and the cell fills only its neighbour with 50.
    for (const auto& c : cases) {
        TableScene t(c.spans);
        if (c.firstColumnSet)
            t.col(px(30));
        auto cell = t.cell(c.cellWidth, c.cellSpan);
        FixedTableLayout fixed(t.table);
        fixed.calcWidthArray(0);
        EXPECT_FALSE(cell->prefWidthsDirty());
        ASSERT_EQ(fixed.widths().size(), c.want.size());
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(fixed.widths()[i], c.want[i]) << i;
    }
}

TEST(FixedTableLayout, PreferredWidthsAreTheUsedOrTheTableWidth) {
    TableScene t({1, 1});
    t.table->setBorders(0, 2, 0, 3);
    t.table->setPaddings(0, 1, 0, 1);
    t.table->setHBorderSpacing(4);
    t.col(px(20));
    FixedTableLayout fixed(t.table);
    int minWidth, maxWidth;
    fixed.calcPrefWidths(minWidth, maxWidth);
    // The auto column adds nothing, so this is 20 used, 5 of borders, 2 of padding and three
    // spacings of 4, one more than the two columns.
    EXPECT_EQ(minWidth, 20 + 5 + 2 + 12);
    t.table->setStyleSize(px(300), Length());
    fixed.calcPrefWidths(minWidth, maxWidth);
    // The table's own width is counted without its borders, paddings and spacing.
    EXPECT_EQ(maxWidth, 300 - 19);
    t.table->setCollapseBorders(true);
    t.table->setStyleSize(Length(), Length());
    fixed.calcPrefWidths(minWidth, maxWidth);
    // Collapsed borders drop both padding and spacing from the sum, leaving 20 + 5.
    EXPECT_EQ(minWidth, 25);

    // A column element that appends a column adds its spacing at once, not on the next pass.
    TableScene appended({1});
    appended.table->setHBorderSpacing(4);
    appended.col(px(10), 3);
    FixedTableLayout grown(appended.table);
    grown.calcPrefWidths(minWidth, maxWidth);
    // The appended column makes two effective columns, hence three spacings of 4 around a used
    // width of 30.
    EXPECT_EQ(minWidth, 30 + 3 * 4);
}

TEST(FixedTableLayout, RandomTablesKeepWidthsNonNegativeAndFillTheWidth) {
    // The fixed seed makes a failing round repeatable; the round number is printed with each
    // failure.
    std::mt19937 random(42);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 300; ++round) {
        std::vector<int> spans(pick(0, 5));
        for (auto& span : spans)
            span = pick(1, 3);
        // The ranges include bad input on purpose: negative table widths, tables without columns,
        // negative column widths and percentages above 100.
        int width = pick(-50, 400);
        TableScene t(spans, width);
        t.table->setHBorderSpacing(static_cast<short>(pick(0, 3)));
        for (int c = pick(0, 4); c > 0; --c) {
            int kind = pick(0, 2);
            t.col(kind == 0   ? Length()
                  : kind == 1 ? px(pick(-5, 200))
                              : percent(pick(-5, 120)),
                  pick(1, 3));
        }
        for (int c = pick(0, 3); c > 0; --c)
            t.cell(pick(0, 1) ? px(pick(0, 300)) : Length(), pick(1, 4));
        auto positions = t.layout();
        // The layout object inside layout() is gone by now, so a second one collects the widths
        // again to learn which columns are auto.
        FixedTableLayout fixed(t.table);
        fixed.calcWidthArray(0);
        int spacing = t.table->hBorderSpacing();
        int columns = t.table->numEffCols();
        bool hasAuto = false;
        for (int i = 0; i < columns; ++i) {
            hasAuto |= fixed.widths()[i].isAuto();
            if (i + 1 < static_cast<int>(positions.size())) {
                // The step between two positions holds the column and one spacing, so the spacing
                // is taken off before the sign is checked.
                EXPECT_GE(positions[i + 1] - positions[i] - spacing, 0) << round;
            }
        }
        // With auto columns the table's width is always filled (exactly, unless fixed and
        // percent columns alone overflow it).
        int available = std::max(width - (columns + 1) * spacing, 0);
        if (hasAuto) {
            // The last position contains one spacing per column, while the available width had
            // columns + 1 of them removed, so only column widths are compared. Clamping at 0
            // covers tables narrower than their spacing.
            EXPECT_GE(positions.back() - columns * spacing, available) << round;
        }
    }
}
