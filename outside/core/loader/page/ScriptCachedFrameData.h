#pragma once
// Stand-in: a frame's script state in a page-cache snapshot; keeps nothing, records take/restore.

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
