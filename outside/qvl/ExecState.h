#pragma once
// The state a script call runs in. This minimal form only leads to the global data; later parts
// of the engine extend it.

#include "qvl/JSGlobalData.h"

namespace Qvl {

class ExecState {
public:
    explicit ExecState(JSGlobalData* globalData) : m_globalData(globalData) {}

    JSGlobalData& globalData() const { return *m_globalData; }

private:
    JSGlobalData* m_globalData;
};

} // namespace Qvl
