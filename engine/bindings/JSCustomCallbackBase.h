#pragma once
// What the script callback wrappers share: the callback object, protected from collection for
// the wrapper's whole life, and the counted frame in whose script context it runs. The count
// comes first, from the callback interface.

#include "core/loader/page/Frame.h"
#include "qvl/Heap.h"
#include "qvl/JSObject.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

template <typename Interface> class JSCustomCallbackBase : public Interface {
public:
    ~JSCustomCallbackBase() override {
        // The frame goes first, then the object's protection.
        m_frame = nullptr;
        if (m_callback)
            Qvl::gcUnprotect(m_callback);
    }

    Qvl::JSObject* callback() const { return m_callback; }
    Frame* frame() const { return m_frame.get(); }

protected:
    JSCustomCallbackBase(Qvl::JSObject* callback, Frame* frame)
        : m_callback(callback), m_frame(frame) {
        if (m_callback)
            Qvl::gcProtect(m_callback);
    }

    Qvl::JSObject* m_callback;
    RefPtr<Frame> m_frame;
};

} // namespace Tessaron
