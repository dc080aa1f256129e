#pragma once
// The script wrapper of a request's upload object: marking keeps the request's wrapper and the
// listeners' functions alive, and the listener methods are written by hand for their argument
// rules.

#include "core/loader/XMLHttpRequest.h"
#include "qvl/ArgList.h"
#include "qvl/JSObject.h"

namespace Tessaron {

class JSXMLHttpRequestUpload : public Qvl::JSObject {
public:
    static const Qvl::ClassInfo s_info;

    JSXMLHttpRequestUpload(PassRefPtr<Qvl::Structure>, XMLHttpRequestUpload*);
    ~JSXMLHttpRequestUpload() override;
    const Qvl::ClassInfo* classInfo() const override { return &s_info; }

    XMLHttpRequestUpload* impl() const { return m_impl; }

    void mark() override;
    // Both return undefined. The use-capture flag (argument 2) is converted before the type
    // (argument 0).
    Qvl::JSValue addEventListener(Qvl::ExecState*, const Qvl::ArgList&);
    Qvl::JSValue removeEventListener(Qvl::ExecState*, const Qvl::ArgList&);

private:
    XMLHttpRequestUpload* m_impl; // holds a reference
};

} // namespace Tessaron
