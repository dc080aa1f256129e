#pragma once
// Stand-in: a request's script wrapper, cached while it lives; no properties or methods.
// It holds a reference to its request.

#include "core/loader/XMLHttpRequest.h"
#include "qvl/JSObject.h"

namespace Tessaron {

class JSXMLHttpRequest : public Qvl::JSObject {
public:
    static const Qvl::ClassInfo s_info;

    JSXMLHttpRequest(PassRefPtr<Qvl::Structure>, XMLHttpRequest*);
    ~JSXMLHttpRequest() override;
    const Qvl::ClassInfo* classInfo() const override { return &s_info; }

    XMLHttpRequest* impl() const { return m_impl; }

private:
    XMLHttpRequest* m_impl; // holds a reference
};

} // namespace Tessaron
