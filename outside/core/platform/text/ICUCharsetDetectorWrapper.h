#pragma once
// Stand-in: the thread-global data's charset detector slot; kept whole.
// The detector slot of the thread-global data: one ICU charset detector that the encoding
// detector keeps open between calls, since opening one builds its whole set of recognisers.
// The slot starts empty; only the encoding detector fills it, on the main thread (other threads
// open a detector per call).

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
