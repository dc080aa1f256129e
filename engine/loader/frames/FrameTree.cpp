/*
 * Links frames into a tree and answers questions about it by following those links. The pre-order
 * step in traverseNext drives the name searches, which find widens from the subtree to the page
 * and then to the group's other pages. Naming a child goes through its parent, whose
 * uniqueChildName checks the siblings and builds a path name when the request cannot be used.
 * appendChild and removeChild move counted references between the first-child and next-sibling
 * slots, so both directions of links and the child count must change together.
 */
#include "loader/frames/FrameTree.h"

#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "loader/frames/PageGroup.h"
#include "zarn/Assertions.h"
#include "zarn/Vector.h"

#include <cstdio>
#include <utility>

namespace Tessaron {

namespace {

// Path names are "<!--framePath " + the path + "-->".
constexpr char framePathPrefix[] = "<!--framePath ";
// The terminating NUL is left out, which gives 14.
constexpr unsigned framePathPrefixLength = sizeof(framePathPrefix) - 1;
constexpr unsigned framePathSuffixLength = 3;

// Walks in pre-order from the given frame, so the first match is the one nearest the start of that
// order. A null stayWithin lets the walk run to the end of the tree.
Frame* findInPage(Frame* mainFrame, const AtomicString& name, const Frame* stayWithin) {
    for (Frame* frame = mainFrame; frame; frame = frame->tree()->traverseNext(stayWithin)) {
        if (frame->tree()->name() == name)
            return frame;
    }
    return nullptr;
}

} // namespace

FrameTree::~FrameTree() {
    // This runs while the links still exist; the child chain is released only afterwards, when the
    // members are destroyed.
    for (Frame* child = firstChild(); child; child = child->tree()->nextSibling())
        child->setView(nullptr);
}

void FrameTree::setName(const AtomicString& name) {
    if (!m_parent) {
        m_name = name;
        return;
    }
    // Released first so that the frame's own name does not count as taken.
    m_name = AtomicString();
    m_name = m_parent->tree()->uniqueChildName(name);
}

void FrameTree::clearName() {
    m_name = AtomicString();
}

Frame* FrameTree::parent(bool checkForDisconnectedFrame) const {
    if (checkForDisconnectedFrame && m_thisFrame->isDisconnected())
        return nullptr;
    return m_parent;
}

Frame* FrameTree::top(bool checkForDisconnectedFrame) const {
    Frame* frame = m_thisFrame;
    // The walk begins with this frame itself, so with the check a disconnected frame is its own
    // top.
    for (Frame* parent = m_thisFrame; parent; parent = parent->tree()->parent()) {
        frame = parent;
        if (checkForDisconnectedFrame && frame->isDisconnected())
            return frame;
    }
    return frame;
}

Frame* FrameTree::child(unsigned index) const {
    Frame* result = firstChild();
    for (unsigned i = 0; result && i < index; ++i)
        result = result->tree()->nextSibling();
    return result;
}

Frame* FrameTree::child(const AtomicString& name) const {
    for (Frame* child = firstChild(); child; child = child->tree()->nextSibling()) {
        if (child->tree()->name() == name)
            return child;
    }
    return nullptr;
}

bool FrameTree::isDescendantOf(const Frame* ancestor) const {
    if (!ancestor || m_thisFrame->page() != ancestor->page())
        return false;
    for (Frame* frame = m_thisFrame; frame; frame = frame->tree()->parent()) {
        if (frame == ancestor)
            return true;
    }
    return false;
}

Frame* FrameTree::traverseNext(const Frame* stayWithin) const {
    if (Frame* child = firstChild())
        return child;
    // Without this test a childless stayWithin would lead on to its own sibling, outside the
    // subtree.
    if (m_thisFrame == stayWithin)
        return nullptr;
    if (Frame* sibling = nextSibling())
        return sibling;

    // Climbs until an ancestor has a next sibling. If A holds A1 and A2 and is followed by B, the
    // step from A2 goes up to A and on to B; with stayWithin set to A it ends at once, because
    // A2's parent is A.
    Frame* frame = m_thisFrame;
    for (;;) {
        if (stayWithin && frame->tree()->parent() == stayWithin)
            return nullptr;
        frame = frame->tree()->parent();
        if (!frame)
            return nullptr;
        if (Frame* sibling = frame->tree()->nextSibling())
            return sibling;
    }
}

Frame* FrameTree::traverseNextWithWrap(bool wrap) const {
    if (Frame* next = traverseNext())
        return next;
    if (wrap && m_thisFrame->page())
        return m_thisFrame->page()->mainFrame();
    return nullptr;
}

// Reverses the pre-order: the frame before this one is the deepest last frame under the previous
// sibling, or the parent for a first child. Only a root gets to the wrap, which leads to the last
// frame of its own tree.
Frame* FrameTree::traversePreviousWithWrap(bool wrap) const {
    if (Frame* sibling = previousSibling())
        return sibling->tree()->deepLastChild();
    if (m_parent)
        return m_parent;
    return wrap ? deepLastChild() : nullptr;
}

Frame* FrameTree::deepLastChild() const {
    Frame* frame = m_thisFrame;
    while (Frame* last = frame->tree()->lastChild())
        frame = last;
    return frame;
}

void FrameTree::appendChild(PassRefPtr<Frame> prpChild) {
    RefPtr<Frame> child = prpChild;
    if (!child)
        return;
    // The raw pointer is taken first because the move below empties the counted one.
    Frame* childFrame = child.get();
    FrameTree* childTree = childFrame->tree();
    // A frame joins one parent once, as a loose frame: made for this parent or without one.
    ASSERT(!childTree->m_parent || childTree->m_parent == m_thisFrame);
    ASSERT(!childTree->m_previousSibling && !childTree->m_nextSibling);
    ASSERT(!m_lastChild == !m_firstChild);
    ASSERT(!m_lastChild || !m_lastChild->tree()->m_nextSibling);
    childTree->m_parent = m_thisFrame;
    if (m_lastChild) {
        childTree->m_previousSibling = m_lastChild;
        m_lastChild->tree()->m_nextSibling = std::move(child);
    } else
        m_firstChild = std::move(child);
    m_lastChild = childFrame;
    ++m_childCount;
}

void FrameTree::removeChild(Frame* child) {
    if (!child || child->tree()->m_parent != m_thisFrame)
        return;
    FrameTree* childTree = child->tree();
    ASSERT(m_childCount > 0);
    ASSERT(childTree->m_previousSibling
               ? childTree->m_previousSibling->tree()->m_nextSibling == child
               : m_firstChild == child);
    ASSERT(childTree->m_nextSibling ? childTree->m_nextSibling->tree()->m_previousSibling == child
                                    : m_lastChild == child);
    childTree->m_parent = nullptr;

    // Both slots are bound before any swap, since finding the backward slot reads the child's next
    // link, which the first swap changes.
    RefPtr<Frame>& forward =
        m_firstChild == child ? m_firstChild : childTree->m_previousSibling->tree()->m_nextSibling;
    Frame*& backward =
        m_lastChild == child ? m_lastChild : childTree->m_nextSibling->tree()->m_previousSibling;
    // The gap closes, and the child's next-sibling slot ends up with the reference that kept
    // the child alive.
    forward.swap(childTree->m_nextSibling);
    // Taking B out of A, B, C leaves A linked to C in both directions, while both of B's sibling
    // links point at B itself.
    std::swap(backward, childTree->m_previousSibling);

    childTree->m_previousSibling = nullptr;
    // Emptying the slot breaks the child's reference to itself, which would otherwise keep it
    // alive forever. The local holds it until the function returns, so the child may be destroyed
    // then.
    RefPtr<Frame> released = childTree->m_nextSibling.release();
    --m_childCount;
    ASSERT(!m_lastChild == !m_firstChild);
    ASSERT(!m_childCount == !m_firstChild);
}

AtomicString FrameTree::uniqueChildName(const AtomicString& requestedName) const {
    // "_blank" is refused because find never resolves it to a frame.
    if (!requestedName.isEmpty() && !child(requestedName) && !(requestedName == "_blank"))
        return requestedName;

    String prefix(framePathPrefix);
    // Collects the frames from this one up to, but not including, the nearest one with a path
    // name, whose path already covers everything above it.
    Zarn::Vector<Frame*, 16> chain;
    Frame* frame;
    for (frame = m_thisFrame; frame; frame = frame->tree()->parent()) {
        if (frame->tree()->name().string().startsWith(prefix))
            break;
        chain.append(frame);
    }

    String name = prefix;
    if (frame) {
        // A main frame may bear any name, so a path name can be shorter than its two ends.
        const String& path = frame->tree()->name().string();
        unsigned length = path.length();
        // A 15-character name would make the unsigned subtraction wrap: 15 - 14 - 3.
        if (length > framePathPrefixLength + framePathSuffixLength)
            name.append(path.substring(framePathPrefixLength,
                                       length - framePathPrefixLength - framePathSuffixLength));
    }
    // The chain was gathered from the bottom up and is read backwards. For a childless frame "a"
    // under a root "main", the result is "<!--framePath /main/a/<!--frame0-->-->".
    for (size_t i = chain.size(); i--;) {
        name.append(String("/"));
        name.append(chain[i]->tree()->name().string());
    }

    // The longest suffix, with a ten-digit count, takes 27 bytes including the NUL.
    char suffix[40];
    snprintf(suffix, sizeof(suffix), "/<!--frame%u-->-->", m_childCount);
    name.append(String(suffix));
    return AtomicString(name);
}

Frame* FrameTree::find(const AtomicString& name) const {
    if (name == "_self" || name == "_current" || name.isEmpty())
        return m_thisFrame;
    if (name == "_top")
        return top();
    if (name == "_parent")
        return m_parent ? m_parent : m_thisFrame;
    if (name == "_blank")
        return nullptr;

    // The subtree comes first so that a frame of the same name elsewhere on the page does not win
    // over a nearer one.
    if (Frame* frame = findInPage(m_thisFrame, name, m_thisFrame))
        return frame;

    Page* page = m_thisFrame->page();
    if (!page)
        return nullptr;
    if (Frame* frame = findInPage(page->mainFrame(), name, nullptr))
        return frame;

    for (Page* otherPage : page->group().pages()) {
        if (otherPage == page)
            continue;
        if (Frame* frame = findInPage(otherPage->mainFrame(), name, nullptr))
            return frame;
    }
    return nullptr;
}

} // namespace Tessaron
