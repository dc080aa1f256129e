#pragma once
// The script wrapper of a select element: assignment by index and remove are written by hand.

#include "bindings/JSElement.h"
#include "qvl/ArgList.h"

namespace Tessaron {

class HTMLSelectElement;

class JSHTMLSelectElement : public JSElement {
public:
    static const Qvl::ClassInfo s_info;

    JSHTMLSelectElement(PassRefPtr<Qvl::Structure>, HTMLSelectElement*);
    const Qvl::ClassInfo* classInfo() const override { return &s_info; }

    HTMLSelectElement* impl() const;

    // select[index] = value.
    void indexSetter(Qvl::ExecState*, unsigned index, Qvl::JSValue);
    // remove(option) or remove(index); undefined.
    Qvl::JSValue remove(Qvl::ExecState*, const Qvl::ArgList&);
};

// Undefined or null removes the option at the index, an option element takes its place, and
// anything else is DOM exception 17.
void selectIndexSetter(HTMLSelectElement*, Qvl::ExecState*, unsigned index, Qvl::JSValue);

} // namespace Tessaron
