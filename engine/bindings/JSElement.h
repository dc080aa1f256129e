#pragma once
// The script wrapper of an element: the element's static table first, then the node's, then the
// wrapper's own properties.

#include "core/bindings/JSNode.h"

namespace Tessaron {

class Element;

class JSElement : public JSNode {
public:
    static const Qvl::ClassInfo s_info;

    JSElement(PassRefPtr<Qvl::Structure>, Element*);
    ~JSElement() override;

    const Qvl::ClassInfo* classInfo() const override { return &s_info; }
    bool getOwnPropertySlot(Qvl::ExecState*, const Qvl::Identifier&, Qvl::PropertySlot&) override;
    using JSNode::getOwnPropertySlot;

    Element* impl() const;
};

} // namespace Tessaron
