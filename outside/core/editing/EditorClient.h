#pragma once
// EditorClient: what the engine asks of the embedder's editing side. This stand-in holds only
// the input-method switch, which it records; a test or front end derives from it.

#include "core/recorders/PageCallRecorder.h"

namespace Tessaron {

class EditorClient {
public:
    virtual ~EditorClient() = default;

    // Turns the input method on for the focused node (when it takes typed text) or off.
    virtual void setInputMethodState(bool enabled) {
        pageCallRecorder().record("EditorClient::setInputMethodState", this, enabled);
    }
};

} // namespace Tessaron
