#pragma once
// The script wrapper of the geolocation service: its two hand-written methods take a position
// callback, an optional error callback and optional options.

#include "core/loader/page/Geolocation.h"
#include "qvl/ArgList.h"
#include "qvl/JSObject.h"

namespace Tessaron {

class JSGeolocation : public Qvl::JSObject {
public:
    static const Qvl::ClassInfo s_info;

    JSGeolocation(PassRefPtr<Qvl::Structure>, Geolocation*);
    ~JSGeolocation() override;
    const Qvl::ClassInfo* classInfo() const override { return &s_info; }

    Geolocation* impl() const { return m_impl; }

    // Undefined; DOM exception 17 when a callback is no object.
    Qvl::JSValue getCurrentPosition(Qvl::ExecState*, const Qvl::ArgList&);
    // The watch's identifier as a number.
    Qvl::JSValue watchPosition(Qvl::ExecState*, const Qvl::ArgList&);

private:
    Geolocation* m_impl; // holds a reference
};

// Null when the value is no object or a read or conversion threw; missing properties read as
// false and 0.
PassRefPtr<PositionOptions> createPositionOptions(Qvl::ExecState*, Qvl::JSValue);

} // namespace Tessaron
