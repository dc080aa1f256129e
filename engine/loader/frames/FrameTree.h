#pragma once
// A frame's place among the frames of its page: its parent, siblings and children, its name,
// pre-order walks, unique names for new child frames and the lookup of target names ("_top", a
// window name) for links, forms and window opening.
//
// Ownership runs along one chain: a parent holds its first child counted and each child holds
// its next sibling counted; previous-sibling and last-child links never count.

#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class Frame;

class FrameTree : public Zarn::FastAllocBase {
public:
    FrameTree(Frame* thisFrame, Frame* parentFrame)
        : m_thisFrame(thisFrame), m_parent(parentFrame) {}
    ~FrameTree();

    FrameTree(const FrameTree&) = delete;
    FrameTree& operator=(const FrameTree&) = delete;

    const AtomicString& name() const { return m_name; }
    // A main frame takes the name as given; a child frame gets its parent's unique form of it.
    void setName(const AtomicString&);
    void clearName();

    // Null with the check when this frame is disconnected.
    Frame* parent(bool checkForDisconnectedFrame = false) const;
    Frame* nextSibling() const { return m_nextSibling.get(); }
    Frame* previousSibling() const { return m_previousSibling; }
    Frame* firstChild() const { return m_firstChild.get(); }
    Frame* lastChild() const { return m_lastChild; }
    unsigned childCount() const { return m_childCount; }

    // The root above this frame; with the check, the first disconnected frame on the way up.
    Frame* top(bool checkForDisconnectedFrame = false) const;

    // Direct children only; null past the last one or when no child bears the name.
    Frame* child(unsigned index) const;
    Frame* child(const AtomicString& name) const;

    // Whether the ancestor is this frame or one above it, on the same page.
    bool isDescendantOf(const Frame* ancestor) const;

    // The next frame in pre-order, never leaving stayWithin's subtree when it is given.
    Frame* traverseNext(const Frame* stayWithin = nullptr) const;
    // Past the last frame, the page's main frame when wrapping.
    Frame* traverseNextWithWrap(bool wrap) const;
    Frame* traversePreviousWithWrap(bool wrap) const;
    // The last frame of this frame's subtree in pre-order.
    Frame* deepLastChild() const;

    void appendChild(PassRefPtr<Frame>);
    // Unlinks a child of this frame and drops the reference that kept it alive. A frame that
    // is not a child of this one is left alone: unlinking it here would corrupt its own tree.
    void removeChild(Frame*);

    // The name a new child of this frame gets for the requested one: the requested name when
    // no direct child bears it, else a path name unique within the page.
    AtomicString uniqueChildName(const AtomicString& requestedName) const;

    // The frame a target name means as seen from this frame: the special names, then this
    // frame's subtree, the rest of its page and the other pages of its page's group.
    Frame* find(const AtomicString& name) const;

private:
    Frame* m_thisFrame;
    Frame* m_parent;
    AtomicString m_name;
    RefPtr<Frame> m_nextSibling;
    Frame* m_previousSibling = nullptr;
    RefPtr<Frame> m_firstChild;
    Frame* m_lastChild = nullptr;
    unsigned m_childCount = 0;
};

} // namespace Tessaron
