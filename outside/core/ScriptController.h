#pragma once
// ScriptController (stand-in for the rest of the engine's): a frame's script side, reduced to
// the calls the page units make; each is recorded.

#include "core/PageCallRecorder.h"

namespace Tessaron {

class Frame;

class ScriptController {
public:
    explicit ScriptController(Frame* frame) : m_frame(frame) {}

    ScriptController(const ScriptController&) = delete;
    ScriptController& operator=(const ScriptController&) = delete;

    // Refreshes the script objects that stand for the frame's platform views.
    void updatePlatformScriptObjects() {
        pageCallRecorder().record("ScriptController::updatePlatformScriptObjects", m_frame);
    }

private:
    Frame* m_frame;
};

} // namespace Tessaron
