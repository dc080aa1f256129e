/*
 * Checks the column widths and positions FixedTableLayout gives a table, on hand-worked cases and
 * on generated ones. TableScene builds a table from spans, column elements and first-row cells,
 * runs the preferred-width pass and then layout, and returns the column positions. Other tests
 * call calcWidthArray directly to see the widths before they are spread over the table. The last
 * test takes tables and their wanted results from a Python model through ModelLine, whose reads
 * use up a line from left to right and so must follow the model's field order.
 */
#include "document/rendering/FixedTableLayout.h"

#include "tests/support/PythonModel.h"
#include "tests/support/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace RenderFixture;

namespace {

// A table in a scene: effective columns, column elements and one first row of cells.
struct TableScene {
    Scene scene;
    RenderTable* table;
    RenderTableSection* body = nullptr;
    RenderTableRow* row = nullptr;

    // Each entry is one effective column and says how many columns it stands for: {1, 2} is two
    // effective columns over three.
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
    // The first call makes the body section and its row, and later cells join that row in call
    // order. Preferred widths start dirty, so a test can see whether the layout worked them out.
    RenderTableCell* cell(Length width, int span = 1) {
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
        cell->setPrefWidthsDirty(true, false);
        row->addChild(cell);
        return cell;
    }
    // Gives the start of each effective column and then the end of the last, so two columns yield
    // three numbers. They are copied from the table, as `fixed` and its widths are gone on return.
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
    return Length(v * Length::percentScale, Percent);
}

} // namespace

TEST(FixedTableLayout, SpreadsTheTableWidthOverFixedPercentAndAutoColumns) {
    {
        // 40 and 10% of 100 use only 50, so both grow in proportion: 40 × 100 / 50 = 80 and 10 ×
        // 100 / 50 = 20.
        TableScene t({1, 1});
        t.col(px(40));
        t.col(percent(10));
        EXPECT_EQ(t.layout(), (std::vector<int>{0, 80, 100}));
    }
    {
        // The first auto column gets 101 / 2 = 50 and the last the remaining 51, so rounding loses
        // no pixel.
        TableScene t({1, 1}, 101);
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
        // Each position adds a spacing to the width: 30 + 2 = 32, then 32 + 72 + 2 = 106.
        EXPECT_EQ(t.layout(), (std::vector<int>{0, 32, 106}));
    }
    {
        // The auto shares run out at 0 before the spanned column takes its inner spacing
        // (W = 5, remainder 5 - 5 × 1 = 0): the width is spread over the columns all the same.
        TableScene t({1, 2}, 5);
        t.table->setCollapseBorders(true);
        t.table->setHBorderSpacing(5);
        // The 5 pixels split into 3 and 2, and each position adds the spacing: 3 + 5 = 8, then 8 +
        // 2 + 5 = 15.
        EXPECT_EQ(t.layout(), (std::vector<int>{0, 8, 15}));
    }
}

TEST(FixedTableLayout, ColumnElementsAppendAndSplitColumns) {
    TableScene t({1});
    // The element covers three columns where the table has one: that one takes 10, and an appended
    // column of span 2 takes 2 × 10 = 20.
    t.col(px(10), 3);
    FixedTableLayout fixed(t.table);
    EXPECT_EQ(fixed.calcWidthArray(0), 30);
    ASSERT_EQ(t.table->numEffCols(), 2);
    EXPECT_EQ(t.table->spanOfEffCol(1), 2);
    EXPECT_EQ(fixed.widths()[0], px(10));
    EXPECT_EQ(fixed.widths()[1], px(20));

    // The single column of span 3 is split where the elements meet: span 1 gets 5, the other two 2
    // × 7 = 14.
    TableScene split({3});
    auto group = split.col(px(5));
    split.col(Length(), 1, group); // takes the group's width
    split.col(px(7), 2);
    FixedTableLayout fixed2(split.table);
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
        // A column gets the cell's width divided by the cell's span, rounded down: 33 / 2 gives 16
        // twice. A column already set by a column element keeps its 30, and the other still gets
        // 100 / 2 = 50, not the 70 left over.
        std::vector<Length> want;
    } cases[] = {
        {{1, 1}, false, px(100), 2, {px(50), px(50)}},
        {{1, 1}, true, px(100), 2, {px(30), px(50)}},
        {{1, 1}, false, px(33), 2, {px(16), px(16)}},
        // A span past the last column stops there.
        {{1, 1}, false, px(90), 5, {px(18), px(18)}},
        {{1, 1}, false, percent(50), 2, {percent(25), percent(25)}},
    };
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
    // Column, borders 2 + 3, paddings 1 + 1 and three spacings of 4 around two columns.
    EXPECT_EQ(minWidth, 20 + 5 + 2 + 12);
    t.table->setStyleSize(px(300), Length());
    fixed.calcPrefWidths(minWidth, maxWidth);
    // The table's own width is counted without its borders, paddings and spacing.
    EXPECT_EQ(maxWidth, 300 - 19);
    t.table->setCollapseBorders(true);
    t.table->setStyleSize(Length(), Length());
    fixed.calcPrefWidths(minWidth, maxWidth);
    // Collapsed borders drop the paddings and spacing, leaving 20 + 5. The style width was reset
    // first, so that it no longer decides the result.
    EXPECT_EQ(minWidth, 25);

    // A column element that appends a column adds its spacing at once, not on the next pass.
    TableScene appended({1});
    appended.table->setHBorderSpacing(4);
    appended.col(px(10), 3);
    FixedTableLayout grown(appended.table);
    grown.calcPrefWidths(minWidth, maxWidth);
    // Two effective columns need three spacings, 42 in all; the old count of one column would give
    // 30 + 8 = 38.
    EXPECT_EQ(minWidth, 30 + 3 * 4);
}

TEST(FixedTableLayout, RandomTablesKeepWidthsNonNegativeAndFillTheWidth) {
    // The seed fixes the engine's numbers, but uniform_int_distribution may map them differently
    // in each standard library, so the checks must hold for whatever tables come out.
    std::mt19937 random(42);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 300; ++round) {
        std::vector<int> spans(pick(0, 5));
        for (auto& span : spans)
            span = pick(1, 3);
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
        // The layout inside TableScene::layout() is gone, so the widths are worked out again to
        // see which are auto. The column count is read only after this, because column elements
        // can append or split columns.
        FixedTableLayout fixed(t.table);
        fixed.calcWidthArray(0);
        int spacing = t.table->hBorderSpacing();
        int columns = t.table->numEffCols();
        bool hasAuto = false;
        for (int i = 0; i < columns; ++i) {
            hasAuto |= fixed.widths()[i].isAuto();
            if (i + 1 < static_cast<int>(positions.size())) {
                EXPECT_GE(positions[i + 1] - positions[i] - spacing, 0) << round;
            }
        }
        // With auto columns the table's width is always filled (exactly, unless fixed and
        // percent columns alone overflow it).
        int available = std::max(width - (columns + 1) * spacing, 0);
        if (hasAuto) {
            // For example, width 100 with three columns and spacing 2 leaves 100 - 8 = 92, so the
            // last position must be at least 92 + 6 = 98.
            EXPECT_GE(positions.back() - columns * spacing, available) << round;
        }
    }
}

namespace {

// A line of fixed_table_layout_model.py read a number or a keyword at a time.
class ModelLine {
public:
    explicit ModelLine(const std::string& line) : m_in(line) {}
    // A value beyond int is narrowed by the cast, where reading straight into an int would fail
    // the stream. A failed read gives 0, which also ends the callers' counting loops.
    int number() {
        long long value = 0;
        m_in >> value;
        return static_cast<int>(value);
    }
    // The type comes first on the line and is read in its own statement, since two number() calls
    // as arguments could run in either order.
    Length length() {
        auto type = static_cast<LengthType>(number());
        return Length(number(), type);
    }
    // A wrong keyword is only remembered and reading goes on, so the caller has to ask ok() at the
    // end.
    void expect(const char* keyword) {
        std::string word;
        m_in >> word;
        m_ok &= word == keyword;
    }
    bool ok() const { return m_ok && !m_in.fail(); }

private:
    std::istringstream m_in;
    bool m_ok = true;
};

// Builds the table a model line describes, up to its "=>".
RenderTable* buildModelTable(Scene& scene, ModelLine& in) {
    auto table = scene.anonymous<RenderTable>();
    scene.view()->addChild(table);
    in.expect("table");
    table->setFrameRect(IntRect(0, 0, in.number(), 10));
    table->setStyleSize(in.length(), Length());
    // Left precedes right on the line but follows it in setBorders, so it is read beforehand; the
    // paddings work the same way.
    int borderLeft = in.number();
    table->setBorders(0, in.number(), 0, borderLeft);
    int paddingLeft = in.number();
    table->setPaddings(0, in.number(), 0, paddingLeft);
    table->setHBorderSpacing(static_cast<short>(in.number()));
    table->setCollapseBorders(in.number());

    in.expect("spans");
    Zarn::Vector<int> spans;
    for (int k = in.number(); k > 0; --k)
        spans.append(in.number());
    table->setEffectiveColumns(spans);

    in.expect("cols");
    std::vector<RenderTableCol*> cols;
    for (int m = in.number(); m > 0; --m) {
        // An index into the columns built so far, so a group must come before its children. A
        // value out of range, such as -1, puts the column directly under the table.
        int parent = in.number();
        auto col = scene.anonymous<RenderTableCol>();
        col->setSpan(in.number());
        col->setStyleSize(in.length(), Length());
        if (parent < 0 || parent >= static_cast<int>(cols.size()))
            table->addChild(col);
        else
            cols[parent]->addChild(col);
        cols.push_back(col);
    }

    in.expect("sections");
    // Indexed in the order of setSections' arguments. The first section of a role is kept here; a
    // later one is still a child of the table.
    RenderTableSection* roles[3] = {};
    for (int q = in.number(); q > 0; --q) {
        int role = std::clamp(in.number(), 0, 2);
        auto section = scene.anonymous<RenderTableSection>();
        table->addChild(section);
        if (!roles[role])
            roles[role] = section;
        RenderTableRow* row = nullptr;
        if (in.number()) {
            row = scene.anonymous<RenderTableRow>();
            section->addChild(row);
        }
        // Without a row the count is read but no cells are, so such a section must state 0 to keep
        // the reads in step.
        for (int c = in.number(); c > 0 && row; --c) {
            auto cell = scene.anonymous<RenderTableCell>();
            cell->setColSpan(in.number());
            cell->setStyleSize(in.length(), Length());
            cell->setColWidth(in.length());
            cell->setPrefWidthsDirty(true, false);
            row->addChild(cell);
        }
    }
    table->setSections(roles[0], roles[1], roles[2]);
    in.expect("=>");
    return table;
}

// Reads a keyword, a count and that many values; a negative count gives an empty list, not a huge
// size.
std::vector<int> numbers(ModelLine& in, const char* keyword) {
    in.expect(keyword);
    std::vector<int> values(std::max(in.number(), 0));
    for (auto& value : values)
        value = in.number();
    return values;
}

} // namespace

TEST(FixedTableLayout, MatchesTheArithmeticModelOnRandomTables) {
    std::string error;
    std::string output =
        PythonModel::run("tests/engine/document/rendering/fixed_table_layout_model.py", error);
    ASSERT_TRUE(error.empty()) << error;
    std::istringstream lines(output);
    int tables = 0;
    int plain = 0;
    for (std::string line; std::getline(lines, line); ++tables) {
        SCOPED_TRACE(line);
        Scene scene;
        ModelLine in(line);
        RenderTable* table = buildModelTable(scene, in);
        FixedTableLayout fixed(table);
        int minWidth = 0, maxWidth = 0;
        fixed.calcPrefWidths(minWidth, maxWidth);
        fixed.layout();

        // The checks from here on also read the line, in the order min, spans, widths, positions,
        // events; moving or dropping one would shift all that follow.
        in.expect("min");
        EXPECT_EQ(minWidth, in.number());
        EXPECT_EQ(maxWidth, minWidth);
        std::vector<int> spans;
        for (int i = 0; i < table->numEffCols(); ++i)
            spans.push_back(table->spanOfEffCol(i));
        EXPECT_EQ(spans, numbers(in, "spans"));
        in.expect("widths");
        std::vector<std::pair<int, int>> want(std::max(in.number(), 0));
        for (auto& [type, value] : want) {
            type = in.number();
            value = in.number();
        }
        std::vector<std::pair<int, int>> got;
        for (const Length& width : fixed.widths())
            got.emplace_back(width.type(), width.value());
        EXPECT_EQ(got, want);
        auto& positions = table->columnPositions();
        EXPECT_EQ(std::vector<int>(positions.begin(), positions.end()), numbers(in, "positions"));
        in.expect("events");
        plain += !in.number();
        // A misread line can fail the comparisons above too; this stops the test at the first one.
        ASSERT_TRUE(in.ok()) << "the model printed a line this test cannot read";
    }
    // Both kinds occur: tables where the engine follows the algorithm as written, and tables
    // where one of its mends or clamps applies.
    EXPECT_GE(tables, 300);
    EXPECT_GT(plain, 0);
    EXPECT_LT(plain, tables);
}
