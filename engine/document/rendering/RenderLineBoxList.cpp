/*
 * Keeps a doubly linked run of flow boxes between a first and a last pointer that are both null or
 * both set. A tail can be cut off as a chain and later attached again whole. A child change
 * becomes dirty marks on the root lines around the nearest earlier sibling. Painting walks the run
 * forwards and hit testing backwards, and each rejects the whole run by its top and bottom
 * overflow before it tests single lines.
 */
#include "document/rendering/RenderLineBoxList.h"

#include "core/document/rendering/InlineBox.h"
#include "core/document/rendering/RenderBox.h"
#include "core/document/rendering/RenderInline.h"
#include "core/document/rendering/RenderText.h"
#include "core/document/rendering/RenderView.h"
#include "zarn/ListHashSet.h"

#include <algorithm>

namespace Tessaron {

void RenderLineBoxList::appendLineBox(InlineFlowBox* box) {
    if (!m_firstLineBox) {
        m_firstLineBox = m_lastLineBox = box;
        return;
    }
    m_lastLineBox->setNextLineBox(box);
    box->setPreviousLineBox(m_lastLineBox);
    m_lastLineBox = box;
}

void RenderLineBoxList::extractLineBox(InlineFlowBox* box) {
    // Read before the previous link is cleared below. For the first box that link is null, so both
    // ends become null and the list is empty. With A, B, C and D, extracting C leaves A and B,
    // while C still leads to D.
    m_lastLineBox = box->prevLineBox();
    if (box == m_firstLineBox)
        m_firstLineBox = nullptr;
    if (box->prevLineBox())
        box->prevLineBox()->setNextLineBox(nullptr);
    box->setPreviousLineBox(nullptr);
    for (InlineFlowBox* current = box; current; current = current->nextLineBox())
        current->setExtracted();
}

void RenderLineBoxList::attachLineBox(InlineFlowBox* box) {
    if (m_lastLineBox) {
        m_lastLineBox->setNextLineBox(box);
        box->setPreviousLineBox(m_lastLineBox);
    } else {
        // The previous link is not set here; extractLineBox has cleared it for a chain that it cut
        // off.
        m_firstLineBox = box;
    }
    // The new last box is the end of the chain and not `box`: attaching C and D to A and B must
    // leave D last.
    InlineFlowBox* last = box;
    for (InlineFlowBox* current = box; current; current = current->nextLineBox()) {
        current->setExtracted(false);
        last = current;
    }
    m_lastLineBox = last;
}

// Only the neighbours and the list ends change; the box keeps its own links and is not destroyed.
// Removing the sole box leaves both ends null.
void RenderLineBoxList::removeLineBox(InlineFlowBox* box) {
    if (box == m_firstLineBox)
        m_firstLineBox = box->nextLineBox();
    if (box == m_lastLineBox)
        m_lastLineBox = box->prevLineBox();
    if (box->nextLineBox())
        box->nextLineBox()->setPreviousLineBox(box->prevLineBox());
    if (box->prevLineBox())
        box->prevLineBox()->setNextLineBox(box->nextLineBox());
}

void RenderLineBoxList::deleteLineBoxes(RenderArena* arena) {
    if (!m_firstLineBox)
        return;
    for (InlineFlowBox* box = m_firstLineBox; box;) {
        // The link must be read first, because the box is gone after destroy.
        InlineFlowBox* next = box->nextLineBox();
        box->destroy(arena);
        box = next;
    }
    m_firstLineBox = m_lastLineBox = nullptr;
}

void RenderLineBoxList::deleteLineBoxTree(RenderArena* arena) {
    for (InlineFlowBox* box = m_firstLineBox; box;) {
        InlineFlowBox* next = box->nextLineBox();
        box->deleteLine(arena);
        box = next;
    }
    m_firstLineBox = m_lastLineBox = nullptr;
}

void RenderLineBoxList::dirtyLineBoxes() {
    for (InlineFlowBox* box = m_firstLineBox; box; box = box->nextLineBox())
        box->dirtyLineBoxes();
}

void RenderLineBoxList::dirtyLinesFromChangedChild(RenderObject* container, RenderObject* child) {
    if (!container->parent() ||
        (container->isRenderBlock() && (container->selfNeedsLayout() || !container->isBlockFlow())))
        return;

    // An empty inline passes the change on to its parent, unless that is being laid out anyway.
    if (!m_firstLineBox) {
        if (container->isInline() && !container->parent()->selfNeedsLayout())
            container->parent()->dirtyLinesFromChangedChild(container);
        return;
    }

    // The line of the nearest previous sibling that sits on one; else the first line.
    RootInlineBox* box = nullptr;
    // Each kind of sibling gives its last box, the one nearest to the child. Floating and
    // positioned siblings are passed over, and one without a box does not end the search.
    // `sibling` stays at the one found and is null when the first line has to serve.
    RenderObject* sibling = child->previousSibling();
    for (; sibling; sibling = sibling->previousSibling()) {
        if (sibling->isFloatingOrPositioned())
            continue;
        if (sibling->isReplaced()) {
            if (InlineBox* wrapper = static_cast<RenderBox*>(sibling)->inlineBoxWrapper())
                box = wrapper->root();
        } else if (sibling->isText()) {
            if (InlineTextBox* textBox = static_cast<RenderText*>(sibling)->lastTextBox())
                box = textBox->root();
        } else if (sibling->isRenderInline()) {
            if (InlineFlowBox* lineBox = static_cast<RenderInline*>(sibling)->lastLineBox())
                box = lineBox->root();
        }
        if (box)
            break;
    }
    if (!box)
        box = m_firstLineBox->root();
    if (!box)
        return;

    // The line before may have ended differently; the first line has none.
    box->markDirty();
    // If the sibling ends on the third line, the second and third are marked, and the fourth too
    // when the child or that sibling is a break.
    if (RootInlineBox* previous = box->prevRootBox())
        previous->markDirty();
    // After a break the next line starts elsewhere; the last line has none after it.
    if (child->isBR() || (sibling && sibling->isBR())) {
        if (RootInlineBox* next = box->nextRootBox())
            next->markDirty();
    }
}

void RenderLineBoxList::paint(RenderObject* renderer, PaintInfo& paintInfo, int tx, int ty) const {
    switch (paintInfo.phase) {
    case PaintPhaseForeground:
    case PaintPhaseOutline:
    case PaintPhaseChildOutlines:
    case PaintPhaseSelfOutline:
    case PaintPhaseSelection:
    case PaintPhaseTextClip:
    case PaintPhaseMask:
        break;
    default:
        return;
    }
    if (!m_firstLineBox)
        return;

    // No line can reach the rectangle when the whole run of lines misses it.
    int outlineSize = renderer->maximalOutlineSize(paintInfo.phase);
    // An outline can reach outside the lines, so the run grows by it on both sides: lines from 100
    // to 160 with an outline of 3 count as 97 to 163. Merely touching the edge of the rectangle is
    // a miss.
    int runTop = ty + m_firstLineBox->root()->topOverflow() - outlineSize;
    int runBottom = ty + m_lastLineBox->root()->bottomOverflow() + outlineSize;
    if (runTop >= paintInfo.rect.bottom() || runBottom <= paintInfo.rect.y())
        return;

    PaintInfo info(paintInfo);
    // The lines paint with a copy of the paint info that points at this local set, so the caller's
    // own pointer is unchanged. Inlines collected in it get their outlines after the loop, once
    // the lines are done.
    OutlineObjectSet outlineObjects;
    info.outlineObjects = &outlineObjects;

    RenderView* view = renderer->view();
    bool usePrintRect = view && !view->printRect().isEmpty();
    for (InlineFlowBox* line = m_firstLineBox; line; line = line->nextLineBox()) {
        RootInlineBox* root = line->root();
        // Printing: a line that fits on a page but crosses its bottom is a candidate page break
        // while it starts above the current one; at or below it the page ends here.
        if (usePrintRect) {
            int lineTop = ty + root->topOverflow();
            int lineBottom = ty + root->bottomOverflow();
            // With the page bottom and the current break both at 1000, a line from 990 to 1010
            // offers 990 as the break, and a line starting at 1000 ends the loop. A line taller
            // than the page is left out, as no page could hold it whole.
            if (root->bottomOverflow() - root->topOverflow() <= view->printRect().height() &&
                lineBottom > view->printRect().bottom()) {
                if (lineTop < view->truncatedAt())
                    view->setBestTruncatedAt(lineTop, renderer);
                else
                    break;
            }
        }
        // The selection may begin above the line's overflow, so the higher of the two tops
        // decides.
        int top = std::min(root->topOverflow(), root->selectionTop()) - outlineSize;
        int bottom = root->bottomOverflow() + outlineSize;
        if (ty + top < info.rect.bottom() && ty + bottom > info.rect.y())
            line->paint(info, tx, ty);
    }

    if (info.phase == PaintPhaseOutline || info.phase == PaintPhaseSelfOutline ||
        info.phase == PaintPhaseChildOutlines) {
        for (RenderInline* flow : outlineObjects)
            flow->paintOutline(info.context, tx, ty);
    }
}

bool RenderLineBoxList::hitTest(RenderObject* renderer, const HitTestRequest& request,
                                HitTestResult& result, int x, int y, int tx, int ty,
                                HitTestAction action) const {
    if (action != HitTestForeground || !m_firstLineBox)
        return false;
    if (y >= ty + m_lastLineBox->root()->bottomOverflow() ||
        y < ty + m_firstLineBox->root()->topOverflow())
        return false;

    // Later lines paint over earlier ones, so they are asked first.
    for (InlineFlowBox* line = m_lastLineBox; line; line = line->prevLineBox()) {
        RootInlineBox* root = line->root();
        // The top edge belongs to a line and the bottom edge does not: with lines from 0 to 20 and
        // from 20 to 40, a point at 20 asks only the second.
        if (y >= ty + root->topOverflow() && y < ty + root->bottomOverflow() &&
            line->nodeAtPoint(request, result, x, y, tx, ty)) {
            renderer->updateHitTestResult(result, IntPoint(x - tx, y - ty));
            return true;
        }
    }
    return false;
}

} // namespace Tessaron
