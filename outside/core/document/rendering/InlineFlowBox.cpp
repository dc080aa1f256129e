// The render tree's side of the inline boxes (stand-in; see InlineBox.h).
#include "core/document/rendering/InlineBox.h"

#include "core/document/rendering/RenderArena.h"
#include "core/document/rendering/RenderBox.h"
#include "core/document/rendering/RenderInline.h"
#include "core/document/rendering/RenderText.h"
#include "document/rendering/HitTestResult.h"
#include "document/rendering/RenderLineBoxList.h"
#include "zarn/ListHashSet.h"

namespace Tessaron {

void* InlineBox::operator new(size_t size, RenderArena* arena) {
    return arena->allocate(size);
}

// The language calls this form only when a constructor throws after the matching operator new;
// otherwise destroy() gives the memory back.
void InlineBox::operator delete(void* block, RenderArena* arena) {
    arena->free(block);
}

// The destructor is called by hand because the memory belongs to the arena, so a plain delete
// would not fit. The box must not be used afterwards.
void InlineBox::destroy(RenderArena* arena) {
    this->~InlineBox();
    arena->free(this);
}

void InlineBox::deleteLine(RenderArena* arena) {
    // The box's renderer would otherwise keep a pointer to freed memory. An extracted box leaves
    // the renderer's wrapper pointer as it is.
    if (!m_extracted && m_renderer && m_renderer->isBox())
        static_cast<RenderBox*>(m_renderer)->setInlineBoxWrapper(nullptr);
    destroy(arena);
}

void InlineBox::extractLine() {
    m_extracted = true;
}

void InlineBox::attachLine() {
    m_extracted = false;
}

void InlineBox::adjustPosition(int dx, int dy) {
    m_x += dx;
    m_y += dy;
}

void InlineBox::paint(PaintInfo&, int, int) {
    ++m_paintCount;
}

bool InlineBox::nodeAtPoint(const HitTestRequest&, HitTestResult& result, int x, int y, int tx,
                            int ty) {
    ++m_hitTestCount;
    // The box's position is relative to (tx, ty): with tx 100 and m_x 10, its left edge is tested
    // at 110.
    if (!IntRect(tx + m_x, ty + m_y, m_width, height()).contains(x, y))
        return false;
    // The point handed on is relative to (tx, ty), not to the box's corner: x 115 with tx 100
    // gives 15.
    if (m_renderer)
        m_renderer->updateHitTestResult(result, IntPoint(x - tx, y - ty));
    return true;
}

int InlineBox::caretMinOffset() const {
    return 0;
}

int InlineBox::caretMaxOffset() const {
    return 1;
}

unsigned InlineBox::caretMaxRenderedOffset() const {
    return 1;
}

int InlineBox::selectionState() {
    return 0;
}

bool InlineBox::canAccommodateEllipsis(bool ltr, int blockEdge, int ellipsisWidth) {
    // Only a replaced box can be in the ellipsis' way.
    if (!m_renderer || !m_renderer->isReplaced())
        return true;
    IntRect box(m_x, 0, m_width, 10);
    // Left to right, the ellipsis ends at the block edge: edge 200 and width 20 cover 180 to 200,
    // so a box ending at 180 fits and one ending at 181 does not. Otherwise it starts at the edge.
    // Both rectangles share the same y and height, so only x matters.
    IntRect ellipsis(ltr ? blockEdge - ellipsisWidth : blockEdge, 0, ellipsisWidth, 10);
    return box.right() <= ellipsis.x() || ellipsis.right() <= box.x();
}

int InlineBox::placeEllipsisBox(bool, int, int, bool&) {
    return -1;
}

RootInlineBox* InlineBox::root() {
    InlineBox* box = this;
    while (box->m_parent)
        box = box->m_parent;
    // The topmost box need not be a root, for instance once a box is taken off its line; the check
    // keeps the cast valid and gives null then.
    return box->isRootInlineBox() ? static_cast<RootInlineBox*>(box) : nullptr;
}

// Appends the child at the end. Its own next link is not reset here, so it must come in null, as
// removeChild() leaves it.
void InlineFlowBox::addToLine(InlineBox* child) {
    child->setParent(this);
    child->setPrevOnLine(m_lastChild);
    if (m_lastChild)
        m_lastChild->setNextOnLine(child);
    else
        m_firstChild = child;
    m_lastChild = child;
}

void InlineBox::remove() {
    if (m_parent)
        m_parent->removeChild(this);
}

// Only unlinks the child and never frees it. With A, B, C on the line, removing B joins A to C;
// the child's own links are read for that, so they are cleared last.
void InlineFlowBox::removeChild(InlineBox* child) {
    if (child == m_firstChild)
        m_firstChild = child->nextOnLine();
    if (child == m_lastChild)
        m_lastChild = child->prevOnLine();
    if (child->nextOnLine())
        child->nextOnLine()->setPrevOnLine(child->prevOnLine());
    if (child->prevOnLine())
        child->prevOnLine()->setNextOnLine(child->nextOnLine());
    child->setNextOnLine(nullptr);
    child->setPrevOnLine(nullptr);
    child->setParent(nullptr);
}

void InlineFlowBox::deleteLine(RenderArena* arena) {
    for (InlineBox* child = m_firstChild; child;) {
        // Read first, because the child is gone after its deleteLine().
        InlineBox* next = child->nextOnLine();
        child->deleteLine(arena);
        child = next;
    }
    m_firstChild = m_lastChild = nullptr;
    // The renderer's list must let go of this box before its memory is freed.
    if (RenderLineBoxList* lines = m_renderer->virtualLineBoxes())
        lines->removeLineBox(this);
    destroy(arena);
}

void InlineFlowBox::extractLine() {
    // The flag keeps a box from being taken out of its renderer's list twice; the children are
    // told in either case.
    if (!extracted()) {
        if (RenderLineBoxList* lines = m_renderer->virtualLineBoxes())
            lines->extractLineBox(this);
    }
    for (InlineBox* child = m_firstChild; child; child = child->nextOnLine())
        child->extractLine();
}

void InlineFlowBox::attachLine() {
    // The mirror of extractLine(): only a box that was extracted goes back into the list.
    if (extracted()) {
        if (RenderLineBoxList* lines = m_renderer->virtualLineBoxes())
            lines->attachLineBox(this);
    }
    for (InlineBox* child = m_firstChild; child; child = child->nextOnLine())
        child->attachLine();
}

void InlineFlowBox::adjustPosition(int dx, int dy) {
    InlineBox::adjustPosition(dx, dy);
    // Children's positions share this box's origin rather than being relative to it, so they move
    // by the same amount: with dx 5, a box at 10 and its child at 12 go to 15 and 17. The overflow
    // edges below follow for the same reason.
    for (InlineBox* child = m_firstChild; child; child = child->nextOnLine())
        child->adjustPosition(dx, dy);
    m_topOverflow += dy;
    m_bottomOverflow += dy;
    m_leftOverflow += dx;
    m_rightOverflow += dx;
}

void InlineFlowBox::paint(PaintInfo& info, int tx, int ty) {
    ++m_paintCount;
    bool outlinePhase = info.phase == PaintPhaseOutline || info.phase == PaintPhaseSelfOutline ||
                        info.phase == PaintPhaseChildOutlines;
    // A line of an outlined inline leaves its outline to be drawn once after all the lines.
    if (outlinePhase && parent() && info.outlineObjects && m_renderer->isRenderInline()) {
        auto* flow = static_cast<RenderInline*>(m_renderer);
        if (flow->hasOutline())
            info.outlineObjects->add(flow);
    }
    for (InlineBox* child = m_firstChild; child; child = child->nextOnLine())
        child->paint(info, tx, ty);
}

bool InlineFlowBox::nodeAtPoint(const HitTestRequest& request, HitTestResult& result, int x, int y,
                                int tx, int ty) {
    // Goes backwards because later children paint over earlier ones, so the topmost hit wins. This
    // box's own rectangle counts only when no child is hit.
    for (InlineBox* child = m_lastChild; child; child = child->prevOnLine()) {
        if (child->nodeAtPoint(request, result, x, y, tx, ty))
            return true;
    }
    return InlineBox::nodeAtPoint(request, result, x, y, tx, ty);
}

void InlineFlowBox::dirtyLineBoxes() {
    markDirty();
    for (InlineBox* child = m_firstChild; child; child = child->nextOnLine())
        child->dirtyLineBoxes();
}

void InlineTextBox::deleteLine(RenderArena* arena) {
    // The text renderer drops its pointer to the box before the memory goes.
    if (m_renderer && m_renderer->isText())
        static_cast<RenderText*>(m_renderer)->removeTextBox(this);
    destroy(arena);
}

} // namespace Tessaron
