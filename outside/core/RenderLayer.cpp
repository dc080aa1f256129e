/*
 * Links layers into a tree of raw pointers, keeping a child's m_parent and its parent's m_children
 * in step.
 */
#include "core/RenderLayer.h"

namespace Tessaron {

RenderLayer::~RenderLayer() {
    if (m_parent)
        m_parent->removeChild(this);
    // Children are orphaned, not deleted; otherwise their own destructors would call into this
    // freed layer.
    for (RenderLayer* child : m_children)
        child->m_parent = nullptr;
}

void RenderLayer::addChild(RenderLayer* child) {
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

} // namespace Tessaron
