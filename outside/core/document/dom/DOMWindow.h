#pragma once
// Stand-in: the window only as an event target and a UI event's view; no frame or script side.
// The window a document is shown in, as events see it (the view of a UI event). Counted: the
// release that finds 1 deletes it through the virtual destructor. Frames attach later.

#include "core/document/dom/EventTarget.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class DOMWindow : public EventTarget, public RefCounted<DOMWindow>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<DOMWindow> create() { return adoptRef(new DOMWindow); }
    ~DOMWindow() override = default;

    DOMWindow* toDOMWindow() override { return this; }

    // Keeps the base's count out of the event-target half.
    using RefCounted<DOMWindow>::ref;
    using RefCounted<DOMWindow>::deref;

protected:
    DOMWindow() = default;

    void refEventTarget() override { ref(); }
    void derefEventTarget() override { deref(); }
};

} // namespace Tessaron
