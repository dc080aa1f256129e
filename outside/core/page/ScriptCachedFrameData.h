#pragma once
// ScriptCachedFrameData (stand-in for the rest of the engine's): the script side of a frame
// (its window objects) kept in a page-cache snapshot. Taking and restoring it is recorded.

#include "core/recorders/PageCallRecorder.h"
#include "zarn/FastMalloc.h"

namespace Tessaron {

class Frame;

class ScriptCachedFrameData : public Zarn::FastAllocBase {
public:
    explicit ScriptCachedFrameData(Frame* frame) {
        pageCallRecorder().record("ScriptCachedFrameData::ScriptCachedFrameData", frame);
    }
    ~ScriptCachedFrameData() {
        pageCallRecorder().record("ScriptCachedFrameData::~ScriptCachedFrameData", this);
    }

    ScriptCachedFrameData(const ScriptCachedFrameData&) = delete;
    ScriptCachedFrameData& operator=(const ScriptCachedFrameData&) = delete;

    void restore(Frame* frame) {
        pageCallRecorder().record("ScriptCachedFrameData::restore", frame);
    }
};

} // namespace Tessaron
