#pragma once
// Stand-in: the thread-global data's ICU converter slot; kept whole.
// The converter slot of the thread-global data: one converter that the ICU codec family keeps
// open between calls. The slot starts empty; only that codec family fills it, on the main
// thread (other threads open and close their own converters).

#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

struct UConverter;

namespace Tessaron {

class ICUConverterWrapper : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    ICUConverterWrapper() = default;
    // Closes the converter it holds, if any.
    ~ICUConverterWrapper();

    UConverter* converter = nullptr;
};

} // namespace Tessaron
