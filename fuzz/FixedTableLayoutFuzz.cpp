// A table built from the bytes (its widths as lengths of any kind, borders, paddings, spacing,
// effective columns, column elements and groups with spans and widths, a first row of cells)
// through the fixed layout's preferred widths and layout. Hostile values (huge and negative
// widths and spans, many columns) must not crash or overflow, and a second pass changes
// nothing. On tables a style could hold (no negative lengths or spacing) the results keep the
// layout's rules: no column width is negative, the columns fill at least the available width,
// exactly that when auto columns take what is left, and no more than the fixed columns need
// when there are no auto columns or the fixed and percent ones already overflow.
#include "FuzzBytes.h"

#include "document/rendering/FixedTableLayout.h"
#include "tests/support/RenderFixture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

using namespace Tessaron;

struct TableInput {
    FuzzBytes in;
    // Whether everything read so far is a value a style could hold.
    bool sane = true;

    int number() {
        uint8_t kind = in.next();
        int value = 0;
        switch (kind % 8) {
        case 0:
        case 1:
        case 2:
            value = in.next();
            break;
        case 3:
            value = in.next() << 4 | in.next() >> 4;
            break;
        case 4:
            value = static_cast<int16_t>(in.next() << 8 | in.next());
            break;
        case 5: {
            uint32_t bits = 0;
            for (int i = 0; i < 4; ++i)
                bits = bits << 8 | in.next();
            value = static_cast<int>(bits);
            break;
        }
        case 6: {
            static constexpr int edges[] = {
                INT_MAX, INT_MIN, Length::maxValue, Length::minValue, INT_MAX / 2,
                -1,      12800,   1 << 20};
            value = edges[in.next() % 8];
            break;
        }
        default:
            value = 1;
            break;
        }
        return value;
    }
    int nonNegative() {
        int value = number();
        sane &= value >= 0;
        return value;
    }
    Length length() {
        auto type = static_cast<LengthType>(in.next() % 7);
        int value = number();
        if (type != Auto && value < 0)
            sane = false;
        return Length(value, type);
    }
};

int64_t sumOf(const std::vector<int64_t>& values) {
    int64_t sum = 0;
    for (int64_t v : values)
        sum += v;
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TableInput in{{data, size}};
    RenderFixture::Scene scene;
    auto table = scene.anonymous<RenderTable>();
    scene.view()->addChild(table);

    uint8_t flags = in.in.next();
    int columns = flags & 0x80 ? 100 + in.in.next() * 8 : in.in.next() % 12;
    Zarn::Vector<int> spans;
    for (int i = 0; i < columns; ++i)
        spans.append(flags & 0x80 ? 1 + in.in.next() % 3 : in.number());
    table->setEffectiveColumns(spans);
    table->setFrameRect(IntRect(0, 0, in.number(), 10));
    table->setStyleSize(in.length(), Length());
    table->setBorders(0, in.nonNegative(), 0, in.nonNegative());
    table->setPaddings(0, in.nonNegative(), 0, in.nonNegative());
    auto spacing = static_cast<int16_t>(in.number());
    in.sane &= spacing >= 0;
    table->setHBorderSpacing(spacing);
    table->setCollapseBorders(flags & 1);

    // Column elements and groups (a group holds columns, or now and then another group).
    auto addCol = [&](RenderObject* parent) {
        auto col = scene.anonymous<RenderTableCol>();
        col->setSpan(in.number());
        col->setStyleSize(in.length(), Length());
        parent->addChild(col);
        return col;
    };
    if (flags & 2)
        table->addChild(scene.anonymous<RenderBlock>()); // stops the column walk at once
    for (int c = in.in.next() % 8; c > 0; --c) {
        uint8_t op = in.in.next();
        RenderTableCol* col = addCol(table);
        for (int k = op & 3; op & 4 && k > 0; --k) {
            RenderTableCol* inner = addCol(col);
            if (op & 8)
                addCol(inner);
        }
    }

    // Head, body and foot, any of them empty; the first one with rows gives the first row.
    RenderTableSection* sections[3] = {};
    for (int s = 0; s < 3; ++s) {
        if (!(flags & (4 << s)))
            continue;
        sections[s] = scene.anonymous<RenderTableSection>();
        table->addChild(sections[s]);
        if (in.in.next() & 1)
            continue;
        auto row = scene.anonymous<RenderTableRow>();
        sections[s]->addChild(row);
        for (int c = in.in.next() % 8; c > 0; --c) {
            uint8_t op = in.in.next();
            if (op & 1) {
                row->addChild(scene.anonymous<RenderBlock>()); // not a cell: passed over
                continue;
            }
            auto cell = scene.anonymous<RenderTableCell>();
            cell->setColSpan(in.number());
            cell->setStyleSize(in.length(), Length());
            cell->setColWidth(in.length());
            cell->setPrefWidthsDirty(op & 2, false);
            row->addChild(cell);
        }
    }
    table->setSections(sections[0], sections[1], sections[2]);

    FixedTableLayout fixed(table);
    int minWidth = 0, maxWidth = 0;
    fixed.calcPrefWidths(minWidth, maxWidth);
    check(minWidth == maxWidth, "fixed table layout: minimum and maximum preferred widths differ");
    columns = table->numEffCols();
    check(static_cast<int>(fixed.widths().size()) == columns,
          "fixed table layout: width array size");
    check(static_cast<int>(table->columnPositions().size()) == columns + 1,
          "fixed table layout: position array size");
    for (int i = 0; i < columns; ++i)
        check(table->spanOfEffCol(i) >= 1, "fixed table layout: column span below 1");

    // A second pass finds the columns already split and appended, and changes nothing.
    std::vector<uint32_t> words;
    for (const Length& width : fixed.widths())
        words.push_back(width.word());
    int again = 0;
    fixed.calcPrefWidths(again, again);
    check(again == minWidth && table->numEffCols() == columns,
          "fixed table layout: second pass differs");
    for (int i = 0; i < columns; ++i)
        check(fixed.widths()[i].word() == words[i],
              "fixed table layout: second pass width differs");

    fixed.layout();
    const auto& positions = table->columnPositions();
    check(positions[0] == 0, "fixed table layout: first position");
    if (!in.sane || !columns)
        return 0;

    // The table as the layout sees it: available width W, fixed sum F, and whether any
    // column is auto. Nothing here may pass the int range for the exact sums below.
    int64_t h = spacing;
    int64_t bps = int64_t{table->borderLeft()} + table->borderRight();
    if (!table->collapseBorders())
        bps += int64_t{table->paddingLeft()} + table->paddingRight() + (columns + 1) * h;
    int64_t available = std::max<int64_t>(int64_t{table->width()} - bps, 0);
    int64_t fixedSum = 0;
    int64_t percentSum = 0;
    int64_t autoColumns = 0;
    int64_t autoSpans = 0;
    for (int i = 0; i < columns; ++i) {
        const Length& width = fixed.widths()[i];
        if (width.isFixed())
            fixedSum += width.value();
        else if (width.isPercent())
            percentSum += available * width.value() / 12800;
        else if (width.isAuto()) {
            ++autoColumns;
            autoSpans += table->spanOfEffCol(i);
        }
    }
    std::vector<int64_t> widths;
    for (int i = 0; i < columns; ++i) {
        widths.push_back(int64_t{positions[i + 1]} - positions[i] - h);
        check(widths.back() >= 0 || positions[i + 1] == INT_MAX,
              "fixed table layout: negative column width");
    }
    if (positions[columns] == INT_MAX || fixedSum + percentSum > INT_MAX)
        return 0;
    int64_t total = sumOf(widths);
    check(total >= available, "fixed table layout: columns do not fill the table");
    if (!autoColumns || fixedSum + percentSum > available) {
        check(total == std::max(available, fixedSum),
              "fixed table layout: columns overfill the table");
    } else if (available - fixedSum - percentSum >= h * (autoSpans - autoColumns)) {
        // Auto columns take exactly what is left, spacing inside their spans included.
        check(total == available, "fixed table layout: auto columns overfill the table");
    }
    return 0;
}
