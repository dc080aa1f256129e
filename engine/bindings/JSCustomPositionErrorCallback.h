#pragma once
// A position-error callback that calls a script object with the error's wrapper.

#include "bindings/JSCustomCallbackBase.h"
#include "core/loader/page/Geolocation.h"

namespace Tessaron {

class JSCustomPositionErrorCallback final : public JSCustomCallbackBase<PositionErrorCallback> {
public:
    static PassRefPtr<JSCustomPositionErrorCallback> create(Qvl::JSObject* callback, Frame* frame) {
        return adoptRef(new JSCustomPositionErrorCallback(callback, frame));
    }

    void handleEvent(PositionError*) override;

private:
    JSCustomPositionErrorCallback(Qvl::JSObject* callback, Frame* frame)
        : JSCustomCallbackBase(callback, frame) {}
};

} // namespace Tessaron
