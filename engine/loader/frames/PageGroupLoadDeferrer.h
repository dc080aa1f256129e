#pragma once
// While it lives, stops loading and suspends the active DOM objects in the other pages of a
// page's group (the page too, when asked), so that nothing runs beneath a modal dialog. Made on
// the stack around the modal section; deferrers may nest, each resuming only what it stopped.

#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Frame;
class Page;

class PageGroupLoadDeferrer {
public:
    PageGroupLoadDeferrer(Page*, bool deferSelf);
    ~PageGroupLoadDeferrer();

    PageGroupLoadDeferrer(const PageGroupLoadDeferrer&) = delete;
    PageGroupLoadDeferrer& operator=(const PageGroupLoadDeferrer&) = delete;

private:
    // The main frames of the pages this deferrer switched to deferring, in the order met.
    Zarn::Vector<RefPtr<Frame>, 16> m_deferredFrames;
};

} // namespace Tessaron
