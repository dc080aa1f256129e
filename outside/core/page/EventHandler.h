#pragma once
// EventHandler (stand-in for the rest of the engine's): a frame's mouse and key handling,
// reduced to the node a mouse press went to; setting it is recorded.

#include "core/dom/Node.h"
#include "core/recorders/PageCallRecorder.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class EventHandler {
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
