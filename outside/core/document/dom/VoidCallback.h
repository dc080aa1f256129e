#pragma once
// Stand-in: the void callback interface; kept whole.
// VoidCallback: what an engine object calls back when it has nothing to pass. Counted; the
// release that finds 1 deletes through the virtual destructor.

#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class VoidCallback : public RefCounted<VoidCallback>, public Zarn::FastAllocBase {
public:
    virtual ~VoidCallback() = default;
    virtual void handleEvent() = 0;
};

} // namespace Tessaron
