#pragma once
// Stand-in: a selection as plain values; no layout adjusts its positions.
// Base, extent, start and end positions, an affinity and its type. visibleStart is the system's
// own (engine/document/editing/VisibleSelection.cpp).

#include "core/document/editing/VisiblePosition.h"

namespace Tessaron {

class Element;
class Range;

class VisibleSelection {
public:
    enum SelectionType { NoSelection = 0, CaretSelection = 1, RangeSelection = 2 };

    VisibleSelection() = default;
    // A caret at `position`.
    VisibleSelection(const Position& position, EAffinity affinity)
        : m_base(position), m_extent(position), m_start(position), m_end(position),
          m_affinity(affinity), m_selectionType(position.isNull() ? NoSelection : CaretSelection) {}
    // From `base` to `extent`, which must be in document order; a range unless they are equal.
    VisibleSelection(const Position& base, const Position& extent, EAffinity affinity)
        : m_base(base), m_extent(extent), m_start(base), m_end(extent), m_affinity(affinity),
          m_selectionType(base.isNull()    ? NoSelection
                          : base == extent ? CaretSelection
                                           : RangeSelection) {}

    const Position& base() const { return m_base; }
    const Position& extent() const { return m_extent; }
    const Position& start() const { return m_start; }
    const Position& end() const { return m_end; }
    EAffinity affinity() const { return m_affinity; }
    SelectionType selectionType() const { return m_selectionType; }
    bool isNone() const { return m_selectionType == NoSelection; }
    bool isCaret() const { return m_selectionType == CaretSelection; }
    bool isRange() const { return m_selectionType == RangeSelection; }

    // The start, downstream for a range, else with the selection's affinity.
    VisiblePosition visibleStart() const;
    VisiblePosition visibleEnd() const {
        return VisiblePosition(m_end, isRange() ? UPSTREAM : m_affinity);
    }

    // The highest editable element around the start, null outside editable content
    // (VisibleUnits.cpp).
    Element* rootEditableElement() const;
    // The selection as a range from start to end; null for no selection.
    PassRefPtr<Range> toNormalizedRange() const;

private:
    Position m_base;
    Position m_extent;
    Position m_start;
    Position m_end;
    EAffinity m_affinity = DOWNSTREAM;
    SelectionType m_selectionType = NoSelection;
};

} // namespace Tessaron
