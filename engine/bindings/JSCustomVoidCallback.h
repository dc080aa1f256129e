#pragma once
// A void callback that calls a script object.

#include "bindings/JSCustomCallbackBase.h"
#include "core/document/dom/VoidCallback.h"
#include "qvl/JSValue.h"

namespace Qvl {
class ExecState;
}

namespace Tessaron {

class JSCustomVoidCallback final : public JSCustomCallbackBase<VoidCallback> {
public:
    static PassRefPtr<JSCustomVoidCallback> create(Qvl::JSObject* callback, Frame* frame) {
        return adoptRef(new JSCustomVoidCallback(callback, frame));
    }

    void handleEvent() override;

private:
    JSCustomVoidCallback(Qvl::JSObject* callback, Frame* frame)
        : JSCustomCallbackBase(callback, frame) {}
};

// A callback over the value when it is an object and the calling window has a frame; else null.
PassRefPtr<VoidCallback> toVoidCallback(Qvl::ExecState*, Qvl::JSValue);

} // namespace Tessaron
