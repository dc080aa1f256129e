#pragma once
// A page's focus: which of its frames has it, whether the page's window is active and focused,
// the window focus and blur events that changes of these send, the Tab walk over focusable
// elements across frame boundaries (handing the focus to the browser chrome at the page's
// end), and the editing and selection rules checked when a node takes the focus.

#include "core/loader/page/FocusDirection.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class Frame;
class KeyboardEvent;
class Node;
class Page;

class FocusController : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    explicit FocusController(Page*);

    Frame* focusedFrame() const { return m_focusedFrame.get(); }
    Frame* focusedOrMainFrame() const;
    // The old frame's selection loses the focus and its document gets a blur event; the new
    // one gains them when the page is focused. Frames without a view are told nothing.
    void setFocusedFrame(PassRefPtr<Frame>);

    bool isActive() const { return m_isActive; }
    void setActive(bool);
    bool isFocused() const { return m_isFocused; }
    void setFocused(bool);

    // Moves the focus to the next (or previous) focusable element, entering and leaving
    // frames. At the end of the page the chrome may take the focus (true); otherwise the walk
    // wraps to the page's first element. False when nothing can take the focus, or the node
    // found is no element or a frame owner without a frame.
    bool advanceFocus(FocusDirection, KeyboardEvent*, bool initialFocus = false);
    // As advanceFocus, but the page's end always wraps.
    bool setInitialFocus(FocusDirection, KeyboardEvent*);

    // Gives `node` (null for none) the focus in `newFrame`. False when the editable root that
    // has the focus refuses to give it up.
    bool setFocusedNode(Node*, PassRefPtr<Frame> newFrame);

private:
    Page* m_page;
    RefPtr<Frame> m_focusedFrame;
    bool m_isActive = false;
    bool m_isFocused = false;
};

} // namespace Tessaron
