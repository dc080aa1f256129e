#pragma once
// Stand-in: a frame's event handler, reduced to the node a mouse press went to; routes no events.
// Setting the press node is recorded.

#include "core/document/dom/Node.h"
#include "core/recorders/PageCallRecorder.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class EventHandler : public Zarn::FastAllocBase {
public:
    Node* mousePressNode() const { return m_mousePressNode.get(); }
    void setMousePressNode(PassRefPtr<Node> node) {
        m_mousePressNode = node;
        pageCallRecorder().record("EventHandler::setMousePressNode", m_mousePressNode.get());
    }

private:
    RefPtr<Node> m_mousePressNode;
};

} // namespace Tessaron
