#pragma once
// SelectionController (stand-in for the rest of the engine's): a frame's selection, reduced to
// whether the frame has the focus.

namespace Tessaron {

class SelectionController {
public:
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused) { m_focused = focused; }

private:
    bool m_focused = false;
};

} // namespace Tessaron
