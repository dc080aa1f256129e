#pragma once
// How far the load of a page has got, as an estimate from 0 to 1, and the notices that tell
// the starting frame's loader client when it moves. The estimate starts at 0.1 when a frame
// starts loading, creeps towards a cap as bytes arrive (0.5 before the first layout for a
// client that waits for it, 0.9 otherwise) and becomes 1 when the last tracked frame, or the
// frame that started the load, completes.

#include "zarn/FastMalloc.h"
#include "zarn/HashMap.h"
#include "zarn/Noncopyable.h"
#include "zarn/RefPtr.h"

#include <cstdint>

namespace Tessaron {

class Frame;
class ResourceResponse;

// One request being tracked: what has arrived and what is expected.
struct ProgressItem : public Zarn::FastAllocBase {
    int64_t received = 0;
    int64_t expected = 0;
};

class ProgressTracker : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    ProgressTracker();
    ~ProgressTracker();

    double estimatedProgress() const { return m_estimate; }

    // 1 for the first request, then one more for each.
    unsigned long createUniqueIdentifier() { return ++m_lastIdentifier; }

    void progressStarted(Frame*);
    void progressCompleted(Frame*);

    // A request's response: tracks the request with the length the response announces.
    void incrementProgress(unsigned long identifier, const ResourceResponse&);
    // Bytes of a tracked request arrived.
    void incrementProgress(unsigned long identifier, const char* data, int length);
    // A tracked request ended; its expected length becomes what really arrived.
    void completeProgress(unsigned long identifier);

    // The smallest move of the estimate that is reported, and the longest time without a
    // report while the estimate moves.
    static constexpr double reportStep = 0.02;
    static constexpr double reportPeriod = 0.1;
    // The bytes assumed for a response of unknown length and for each request still pending.
    static constexpr int64_t defaultRequestBytes = 16384;

private:
    void reset();
    void finalProgressComplete();
    ProgressItem* itemFor(unsigned long identifier) const;

    unsigned long m_lastIdentifier = 0;
    int64_t m_expectedBytes = 0;
    int64_t m_receivedBytes = 0;
    double m_reportedValue = 0;
    double m_reportedTime = 0;
    double m_reportStep = reportStep;
    double m_reportPeriod = reportPeriod;
    bool m_finalValueReported = false;
    double m_estimate = 0;
    int m_trackedFrames = 0;
    RefPtr<Frame> m_startingFrame;
    Zarn::HashMap<unsigned long, ProgressItem*> m_items;
};

} // namespace Tessaron
