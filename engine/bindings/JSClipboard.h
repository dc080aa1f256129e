#pragma once
// The script wrapper of a clipboard: its data methods, the types list and the drag image are
// written by hand for their argument rules.

#include "core/document/dom/Clipboard.h"
#include "qvl/ArgList.h"
#include "qvl/JSObject.h"

namespace Tessaron {

class JSClipboard : public Qvl::JSObject {
public:
    static const Qvl::ClassInfo s_info;

    JSClipboard(PassRefPtr<Qvl::Structure>, Clipboard*);
    ~JSClipboard() override;
    const Qvl::ClassInfo* classInfo() const override { return &s_info; }

    Clipboard* impl() const { return m_impl; }

    Qvl::JSValue clearData(Qvl::ExecState*, const Qvl::ArgList&);
    Qvl::JSValue getData(Qvl::ExecState*, const Qvl::ArgList&);
    Qvl::JSValue setData(Qvl::ExecState*, const Qvl::ArgList&);
    // Null when no type is held.
    Qvl::JSValue types(Qvl::ExecState*) const;
    Qvl::JSValue setDragImage(Qvl::ExecState*, const Qvl::ArgList&);

private:
    Clipboard* m_impl; // holds a reference
};

} // namespace Tessaron
