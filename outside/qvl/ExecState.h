#pragma once
// Stand-in: a call's execution state: its global data, global object and pending exception.
// There are no registers or call frames.

#include "qvl/JSGlobalData.h"

namespace Qvl {

class JSGlobalObject;

class ExecState {
public:
    explicit ExecState(JSGlobalData* globalData) : m_globalData(globalData) {}
    // A state of the global object, which leads to its global data.
    explicit ExecState(JSGlobalObject*);

    JSGlobalData& globalData() const { return *m_globalData; }
    JSGlobalObject* dynamicGlobalObject() const { return m_globalObject; }

    // The pending exception lies in the global data; binding code tests it after every
    // conversion or call that can run script.
    bool hadException() const { return !m_globalData->exception.isEmpty(); }
    JSValue exception() const { return m_globalData->exception; }
    void setException(JSValue exception) { m_globalData->exception = exception; }
    void clearException() { m_globalData->exception = JSValue(); }

private:
    JSGlobalData* m_globalData;
    JSGlobalObject* m_globalObject = nullptr;
};

} // namespace Qvl
