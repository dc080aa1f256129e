#pragma once
// AnimationController (stand-in for the rest of the engine's): a frame's running animations,
// reduced to resuming a document's; the call is recorded.

#include "core/PageCallRecorder.h"

namespace Tessaron {

class Document;

class AnimationController {
public:
    void resumeAnimations(Document* document) {
        pageCallRecorder().record("AnimationController::resumeAnimations", document);
    }
};

} // namespace Tessaron
