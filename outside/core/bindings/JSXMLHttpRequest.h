#pragma once
// JSXMLHttpRequest (stand-in for the rest of the engine's): the script wrapper of a request,
// holding a reference to it and cached as the request's one wrapper while it lives. Its
// properties and methods are not here.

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
