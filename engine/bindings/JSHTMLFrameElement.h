#pragma once
// Script wrappers of frame and iframe elements: their source setters refuse a javascript: URL
// silently unless the caller may reach the document inside.

#include "bindings/JSElement.h"

namespace Tessaron {

class HTMLFrameElementBase;

class JSHTMLFrameElement : public JSElement {
public:
    static const Qvl::ClassInfo s_info;

    JSHTMLFrameElement(PassRefPtr<Qvl::Structure>, HTMLFrameElementBase*);
    const Qvl::ClassInfo* classInfo() const override { return &s_info; }
    HTMLFrameElementBase* impl() const;

    void setSrc(Qvl::ExecState*, Qvl::JSValue);
    void setLocation(Qvl::ExecState*, Qvl::JSValue);
};

class JSHTMLIFrameElement : public JSElement {
public:
    static const Qvl::ClassInfo s_info;

    JSHTMLIFrameElement(PassRefPtr<Qvl::Structure>, HTMLFrameElementBase*);
    const Qvl::ClassInfo* classInfo() const override { return &s_info; }
    HTMLFrameElementBase* impl() const;

    void setSrc(Qvl::ExecState*, Qvl::JSValue);
};

} // namespace Tessaron
