#pragma once
// Stand-in: no real piece; a test record of the page model's calls that reach beyond the model.
// The record of what the loader's page units ask of frames, pages, documents and views, so that
// tests can check which calls were made, on what and in what order. Off until asked for.

#include "zarn/Vector.h"

#include <cstdint>

namespace Tessaron {

struct PageCall {
    // A static name such as "Frame::clearTimers".
    const char* name;
    // Identity only: the object called, which the record never keeps alive.
    const void* object;
    // The call's flag or number, 0 where it has none.
    uint64_t value;
};

class PageCallRecorder {
public:
    void setRecording(bool recording) { m_recording = recording; }
    bool isRecording() const { return m_recording; }

    void record(const char* name, const void* object, uint64_t value = 0) {
        if (m_recording)
            m_calls.append(PageCall{name, object, value});
    }

    const Zarn::Vector<PageCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    bool m_recording = false;
    Zarn::Vector<PageCall> m_calls;
};

// Main thread only, as the page model.
PageCallRecorder& pageCallRecorder();

} // namespace Tessaron
