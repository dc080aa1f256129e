/*
 * Keeps the tree of layers, records scroll requests and makes a marquee on demand. Links between
 * layers do not own: either end may be destroyed first.
 */
#include "core/document/rendering/RenderLayer.h"

#include "core/document/rendering/RenderObject.h"
#include "document/rendering/RenderMarquee.h"

namespace Tessaron {

RenderLayer::RenderLayer(RenderObject* renderer) : m_renderer(renderer) {}

RenderLayer::~RenderLayer() {
    if (m_parent)
        m_parent->removeChild(this);
    // Children outlive this layer and become parentless, so their destructors do not reach back
    // here.
    for (RenderLayer* child : m_children)
        child->m_parent = nullptr;
}

void RenderLayer::addChild(RenderLayer* child) {
    // A layer sits under one parent at a time.
    if (child->m_parent)
        child->m_parent->removeChild(child);
    child->m_parent = this;
    m_children.append(child);
}

void RenderLayer::removeChild(RenderLayer* child) {
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i] == child) {
            m_children.remove(i);
            child->m_parent = nullptr;
            return;
        }
    }
}

void RenderLayer::scrollToOffset(int x, int y, bool updateScrollbars, bool repaint) {
    m_scrollX = x;
    m_scrollY = y;
    m_scrollRequests.append(ScrollRequest{x, y, updateScrollbars, repaint});
    // The new offset is already stored when the repaint is asked for.
    if (repaint)
        m_renderer->repaint();
}

RenderMarquee* RenderLayer::ensureMarquee() {
    // Made on the first call, then reused.
    if (!m_marquee)
        m_marquee.set(new RenderMarquee(this));
    return m_marquee.get();
}

} // namespace Tessaron
