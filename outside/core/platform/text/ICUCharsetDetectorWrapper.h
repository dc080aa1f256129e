#pragma once
// The detector slot of the thread-global data: one ICU charset detector that the encoding
// detector keeps open between calls, since opening one builds its whole set of recognisers.
// The slot starts empty; only the encoding detector fills it.

#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

struct UCharsetDetector;

namespace Tessaron {

class ICUCharsetDetectorWrapper : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    ICUCharsetDetectorWrapper() = default;
    // Closes the detector it holds, if any.
    ~ICUCharsetDetectorWrapper();

    UCharsetDetector* detector = nullptr;
};

} // namespace Tessaron
