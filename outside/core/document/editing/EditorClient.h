#pragma once
// Stand-in: the embedder's editing client, only the input-method switch, which it records.
// What the engine asks of the embedder's editing side; a test or front end derives from it.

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
