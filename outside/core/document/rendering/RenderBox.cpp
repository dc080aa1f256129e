// Box, block, list item and view renderers (stand-ins; see their headers).
#include "core/document/rendering/RenderBox.h"

#include "core/cache/CachedImage.h"
#include "core/document/dom/Document.h"
#include "core/document/rendering/InlineBox.h"
#include "core/document/rendering/RenderBlock.h"
#include "core/document/rendering/RenderView.h"
#include "document/style/StyleImage.h"

namespace Tessaron {

IntRect RenderBox::absoluteContentBox() const {
    // The qualified call bypasses any override in a subclass. With a frame 100 wide, borders of 2
    // and paddings of 5, the content starts 7 in and is 86 wide.
    IntRect box = RenderBox::absoluteBoundingBoxRect();
    int left = borderLeft() + paddingLeft();
    int top = borderTop() + paddingTop();
    return IntRect(box.x() + left, box.y() + top,
                   box.width() - left - borderRight() - paddingRight(),
                   box.height() - top - borderBottom() - paddingBottom());
}

IntRect RenderBox::absoluteBoundingBoxRect(bool) const {
    IntRect box = m_frameRect;
    // Each frame is relative to the box above it, so the offsets add up: x 5 inside boxes at 10
    // and 100 gives 115. Parents that are not boxes have no frame and are passed over.
    for (RenderObject* o = parent(); o; o = o->parent()) {
        if (o->isBox()) {
            const IntRect& outer = static_cast<RenderBox*>(o)->m_frameRect;
            box.setLocation(IntPoint(box.x() + outer.x(), box.y() + outer.y()));
        }
    }
    return box;
}

void RenderBox::deleteLineBoxWrapper() {
    if (!m_inlineBoxWrapper)
        return;
    InlineBox* wrapper = m_inlineBoxWrapper;
    // Cleared before the box goes, and the box leaves its line before it is destroyed, so neither
    // renderer nor line keeps a pointer to it.
    m_inlineBoxWrapper = nullptr;
    wrapper->remove();
    if (RenderArena* arena = renderArena())
        wrapper->destroy(arena);
}

void RenderBox::willBeDestroyed() {
    deleteLineBoxWrapper();
    RenderObject::willBeDestroyed();
}

void RenderBlock::paint(PaintInfo& info, int tx, int ty) {
    RenderObject::paint(info, tx, ty);
    // The lines are placed relative to this block, so its own position is added to the offset.
    m_lineBoxes.paint(this, info, tx + x(), ty + y());
}

void RenderBlock::willBeDestroyed() {
    // Children first: their boxes leave the lines before the lines go.
    RenderObject::willBeDestroyed();
    if (RenderArena* arena = renderArena())
        m_lineBoxes.deleteLineBoxes(arena);
    // RenderBox::willBeDestroyed() is not called on this path, so the block's own wrapper has to
    // be deleted here.
    deleteLineBoxWrapper();
}

int RenderListItem::value() const {
    if (m_hasExplicitValue)
        return m_explicitValue;
    if (!m_isValueUpToDate) {
        m_value = 1;
        // Counts earlier list items only, whatever explicit values they carry: the third item gets
        // 3, and other siblings in between add nothing. The result is kept until updateValue().
        for (RenderObject* o = previousSibling(); o; o = o->previousSibling()) {
            if (o->isListItem())
                ++m_value;
        }
        m_isValueUpToDate = true;
    }
    return m_value;
}

void RenderListItem::updateValue() {
    ++m_updateValueCalls;
    if (!m_hasExplicitValue)
        m_isValueUpToDate = false;
}

CachedImage* RenderImage::cachedImage() const {
    return m_cachedImage.get();
}

void RenderImage::setCachedImage(CachedImage* image) {
    m_cachedImage = image;
}

RenderImageGeneratedContent::RenderImageGeneratedContent(Node* node) : RenderImage(node) {}

// Defined here, where StyleImage is a complete type; the header only declares it.
RenderImageGeneratedContent::~RenderImageGeneratedContent() = default;

void RenderImageGeneratedContent::setStyleImage(StyleImage* image) {
    m_styleImage = image;
}

RenderView::RenderView(Document* document) : RenderBlock(document) {
    document->setRenderer(this);
}

RenderView::~RenderView() {
    detachFromDocument();
}

void RenderView::detachFromDocument() {
    // Another view may have become the document's renderer since; only this view's own entry is
    // cleared.
    if (document() && document()->renderer() == this)
        document()->setRenderer(nullptr);
}

void RenderView::setBestTruncatedAt(int y, RenderObject* forRenderer, bool forcedBreak) {
    // The first forced break is final: later calls, forced or not, change nothing.
    if (m_forcedPageBreak)
        return;
    if (forcedBreak) {
        m_forcedPageBreak = true;
        m_bestTruncatedAt = y;
        return;
    }
    // The widest renderer that asks moves the break.
    int width = forRenderer->absoluteBoundingBoxRect().width();
    // An equal width does not move the break: after a renderer 500 wide, one of 400 or 500 is
    // ignored and one of 501 takes over.
    if (width > m_truncatorWidth) {
        m_truncatorWidth = width;
        m_bestTruncatedAt = y;
    }
}

} // namespace Tessaron
