#pragma once
// SelectionController (stand-in for the rest of the engine's): a frame's selection, reduced to
// whether the frame has the focus, the current selection as a value and the rectangle the
// selection covers on screen.

#include "core/IntRect.h"
#include "core/VisibleSelection.h"

namespace Tessaron {

class SelectionController {
public:
    const VisibleSelection& selection() const { return m_selection; }
    void setSelection(const VisibleSelection& selection) { m_selection = selection; }

    bool isFocused() const { return m_focused; }
    void setFocused(bool focused) { m_focused = focused; }

    // Empty when nothing is selected.
    void setSelectedRect(const IntRect& rect) { m_selectedRect = rect; }
    bool contains(const IntPoint& point) const {
        return m_selectedRect.contains(point.x(), point.y());
    }

private:
    VisibleSelection m_selection;
    bool m_focused = false;
    IntRect m_selectedRect;
};

} // namespace Tessaron
