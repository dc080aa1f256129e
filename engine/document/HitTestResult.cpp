/*
 * Records what was found at a tested point. The setters are independent: setting the inner node
 * leaves the non-shared node, link element and scrollbar as they were, so the caller fills in each
 * one.
 */
#include "document/HitTestResult.h"

#include "core/Element.h"
#include "core/Node.h"
#include "core/ScrollView.h"

namespace Tessaron {

// Only the point is given here; the findings come later through the setters.
HitTestResult::HitTestResult(const IntPoint& point) : m_point(point) {}

HitTestResult::HitTestResult(const HitTestResult&) = default;

HitTestResult& HitTestResult::operator=(const HitTestResult&) = default;

// Members go in reverse order: scrollbar, link element, non-shared node, inner node.
HitTestResult::~HitTestResult() = default;

void HitTestResult::setInnerNode(Node* node) {
    m_innerNode = node;
}

void HitTestResult::setInnerNonSharedNode(Node* node) {
    m_innerNonSharedNode = node;
}

void HitTestResult::setURLElement(Element* element) {
    m_innerURLElement = element;
}

void HitTestResult::setScrollbar(Scrollbar* scrollbar) {
    m_scrollbar = scrollbar;
}

} // namespace Tessaron
