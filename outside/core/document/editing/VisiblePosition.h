#pragma once
// Stand-in: a caret position without layout: the deep position is the position given.
// A position as the caret would show it, with its affinity. Equality is the system's own
// (engine/document/editing/VisiblePosition.cpp); next and previous walk the paragraph model.

#include "core/document/dom/Position.h"

namespace Tessaron {

class VisiblePosition {
public:
    VisiblePosition() = default;
    VisiblePosition(const Position& position, EAffinity affinity = DOWNSTREAM)
        : m_deepPosition(position), m_affinity(affinity) {}

    const Position& deepEquivalent() const { return m_deepPosition; }
    EAffinity affinity() const { return m_affinity; }
    bool isNull() const { return m_deepPosition.isNull(); }

    // The caret position after or before this one in document order (VisibleUnits.cpp); null at
    // the end of the document or, with `stayInEditableContent`, when the next one lies outside
    // the editable root of this one (or inside one while this one is not editable); a stop in a
    // non-editable island of a root is the root's.
    VisiblePosition next(bool stayInEditableContent = false) const;
    VisiblePosition previous(bool stayInEditableContent = false) const;

private:
    Position m_deepPosition;
    EAffinity m_affinity = DOWNSTREAM;
};

// Same node and offset of the deep positions; affinities are not compared.
bool operator==(const VisiblePosition&, const VisiblePosition&);
inline bool operator!=(const VisiblePosition& a, const VisiblePosition& b) {
    return !(a == b);
}

} // namespace Tessaron
