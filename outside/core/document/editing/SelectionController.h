#pragma once
// Stand-in: a frame's selection as a value, its focus flag and its on-screen rectangle; no caret.
// Clearing, setting with the editor's flags and the page's activation change are recorded.

#include "core/document/editing/VisibleSelection.h"
#include "core/graphics/geometry/IntRect.h"
#include "core/recorders/PageCallRecorder.h"
#include "zarn/FastMalloc.h"

namespace Tessaron {

class SelectionController : public Zarn::FastAllocBase {
public:
    const VisibleSelection& selection() const { return m_selection; }
    void setSelection(const VisibleSelection& selection) { m_selection = selection; }
    // As the editor sets it: closing the typing command, clearing the typing style, and
    // whether the user made the change.
    void setSelection(const VisibleSelection& selection, bool closeTyping, bool clearTypingStyle,
                      bool userTriggered) {
        pageCallRecorder().record("SelectionController::setSelection", this,
                                  closeTyping << 2 | clearTypingStyle << 1 | userTriggered);
        m_selection = selection;
    }
    void clear() {
        pageCallRecorder().record("SelectionController::clear", this);
        m_selection = VisibleSelection();
    }

    bool isFocused() const { return m_focused; }
    void setFocused(bool focused) { m_focused = focused; }

    // Empty when nothing is selected.
    void setSelectedRect(const IntRect& rect) { m_selectedRect = rect; }
    bool contains(const IntPoint& point) const {
        return m_selectedRect.contains(point.x(), point.y());
    }

    // The page's window became active or inactive: the caret and highlight follow.
    void pageActivationChanged() {
        pageCallRecorder().record("SelectionController::pageActivationChanged", this);
    }

private:
    VisibleSelection m_selection;
    bool m_focused = false;
    IntRect m_selectedRect;
};

} // namespace Tessaron
