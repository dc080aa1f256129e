// The inline box base's default operations; the rest of the box belongs to the render tree
// (outside/core/document/rendering/InlineFlowBox.cpp).
#include "core/document/rendering/InlineBox.h"

namespace Tessaron {

bool InlineBox::isLineBreak() const {
    return false;
}

bool InlineBox::isInlineBox() const {
    return false;
}

bool InlineBox::isInlineFlowBox() const {
    return false;
}

bool InlineBox::isInlineTextBox() const {
    return false;
}

bool InlineBox::isRootInlineBox() const {
    return false;
}

void InlineBox::setConstructed() {
    m_constructed = true;
    if (m_next)
        m_next->setConstructed();
}

bool InlineBox::isLeaf() const {
    return true;
}

int InlineBox::topOverflow() const {
    return y();
}

int InlineBox::bottomOverflow() const {
    return y() + height();
}

int InlineBox::leftOverflow() const {
    return x();
}

int InlineBox::rightOverflow() const {
    return x() + width();
}

void InlineBox::clearTruncation() {}

} // namespace Tessaron
