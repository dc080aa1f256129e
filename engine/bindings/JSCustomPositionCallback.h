#pragma once
// A position callback that calls a script object with the position's wrapper.

#include "bindings/JSCustomCallbackBase.h"
#include "core/loader/page/Geolocation.h"

namespace Tessaron {

class JSCustomPositionCallback final : public JSCustomCallbackBase<PositionCallback> {
public:
    static PassRefPtr<JSCustomPositionCallback> create(Qvl::JSObject* callback, Frame* frame) {
        return adoptRef(new JSCustomPositionCallback(callback, frame));
    }

    // Sets raisedException when the script threw; never clears it.
    void handleEvent(Geoposition*, bool& raisedException) override;

private:
    JSCustomPositionCallback(Qvl::JSObject* callback, Frame* frame)
        : JSCustomCallbackBase(callback, frame) {}
};

} // namespace Tessaron
