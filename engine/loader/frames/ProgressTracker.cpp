/*
 * Turns request events into one progress estimate and passes it to the starting frame's client. A
 * response registers an item with its expected bytes, each chunk moves the estimate by its share
 * of the bytes still outstanding, and completion replaces the guess with the real count. The
 * totals span all items, so every change to an item's expected size must also be made to
 * m_expectedBytes.
 */
#include "loader/frames/ProgressTracker.h"

#include "core/loader/page/Frame.h"
#include "core/network/ResourceResponse.h"
#include "zarn/CurrentTime.h"

#include <algorithm>
#include <limits>

namespace Tessaron {

namespace {

constexpr double initialProgressValue = 0.1;
constexpr double beforeLayoutCap = 0.5;
constexpr double finalCap = 0.9;

FrameLoaderClient* clientOf(Frame* frame) {
    return frame->loader()->client();
}

// 0 and the largest value mark empty and deleted slots of the map; no request has them.
bool isTrackable(unsigned long identifier) {
    return identifier && identifier != std::numeric_limits<unsigned long>::max();
}

} // namespace

ProgressTracker::ProgressTracker() = default;

ProgressTracker::~ProgressTracker() {
    deleteAllValues(m_items);
}

ProgressItem* ProgressTracker::itemFor(unsigned long identifier) const {
    return isTrackable(identifier) ? m_items.get(identifier) : nullptr;
}

// The map holds raw owning pointers, so the items are deleted before the slots are cleared.
// m_lastIdentifier is kept: identifiers go on growing, and late bytes of an earlier load find no
// item.
void ProgressTracker::reset() {
    deleteAllValues(m_items);
    m_items.clear();
    m_expectedBytes = 0;
    m_receivedBytes = 0;
    m_estimate = 0;
    m_reportedValue = 0;
    m_reportedTime = 0;
    m_finalValueReported = false;
    m_trackedFrames = 0;
    m_startingFrame = nullptr;
}

void ProgressTracker::progressStarted(Frame* frame) {
    clientOf(frame)->progressEstimateWillChange();
    // A starting frame that starts again begins a new load: the reset zeroes the count, which the
    // increment below makes 1.
    if (!m_trackedFrames || m_startingFrame == frame) {
        reset();
        m_estimate = initialProgressValue;
        m_startingFrame = frame;
        clientOf(frame)->progressStartedNotice();
    }
    ++m_trackedFrames;
    clientOf(frame)->progressEstimateDidChange();
}

void ProgressTracker::progressCompleted(Frame* frame) {
    if (m_trackedFrames <= 0)
        return;
    clientOf(frame)->progressEstimateWillChange();
    --m_trackedFrames;
    // The starting frame ends the load even while others are tracked; the reset zeroes the count,
    // so their later completions return at the guard above.
    if (!m_trackedFrames || m_startingFrame == frame)
        finalProgressComplete();
    clientOf(frame)->progressEstimateDidChange();
}

void ProgressTracker::finalProgressComplete() {
    // The local reference keeps the frame alive for the notices below, since the member is now
    // empty. The value 1 must be announced before reset() puts the estimate back to 0.
    RefPtr<Frame> frame = m_startingFrame.release();
    if (!frame) {
        reset();
        return;
    }
    if (!m_finalValueReported) {
        m_estimate = 1;
        clientOf(frame.get())->progressEstimateNotice();
    }
    reset();
    clientOf(frame.get())->noteFinalProgress(true);
    clientOf(frame.get())->progressFinishedNotice();
}

void ProgressTracker::incrementProgress(unsigned long identifier,
                                        const ResourceResponse& response) {
    if (m_trackedFrames <= 0 || !isTrackable(identifier))
        return;
    int64_t estimatedLength = response.expectedContentLength();
    if (estimatedLength < 0)
        estimatedLength = defaultRequestBytes;
    m_expectedBytes += estimatedLength;

    if (ProgressItem* item = itemFor(identifier)) {
        item->received = 0;
        item->expected = estimatedLength;
        return;
    }
    ProgressItem* item = new ProgressItem;
    item->expected = estimatedLength;
    m_items.set(identifier, item);
}

void ProgressTracker::incrementProgress(unsigned long identifier, const char*, int length) {
    ProgressItem* item = itemFor(identifier);
    // Items live only while a load is tracked, so there is a starting frame.
    if (!item || !m_startingFrame)
        return;
    RefPtr<Frame> frame = m_startingFrame;
    FrameLoaderClient* client = clientOf(frame.get());
    client->progressEstimateWillChange();

    item->received += length;
    if (item->received > item->expected) {
        // The new expectation is twice what arrived, and the total moves by the difference: with
        // 1000 expected and 1200 received, the item becomes 2400 and the total grows by 1400.
        m_expectedBytes += 2 * item->received - item->expected;
        item->expected = 2 * item->received;
    }

    int64_t pendingEstimate =
        defaultRequestBytes * frame->loader()->numPendingOrLoadingRequests(true);
    // This chunk is not yet in m_receivedBytes, so it counts as remaining. With 10000 bytes
    // remaining, an estimate of 0.1 and a cap of 0.9, a chunk of 2500 gives a share of 0.25 and a
    // new estimate of 0.3. A share above 1 is held at the cap.
    int64_t remainingBytes = m_expectedBytes + pendingEstimate - m_receivedBytes;
    double share = remainingBytes > 0 ? static_cast<double>(length) / remainingBytes : 1.0;
    double cap = client->progressWaitsForLayout() && !frame->loader()->firstLayoutDone()
                     ? beforeLayoutCap
                     : finalCap;
    m_estimate = std::min(m_estimate + (cap - m_estimate) * share, cap);
    m_receivedBytes += length;

    double now = currentTime();
    if ((m_estimate - m_reportedValue >= m_reportStep || now - m_reportedTime >= m_reportPeriod) &&
        m_trackedFrames > 0 && !m_finalValueReported) {
        if (m_estimate == 1)
            m_finalValueReported = true;
        client->progressEstimateNotice();
        m_reportedValue = m_estimate;
        m_reportedTime = now;
    }
    client->progressEstimateDidChange();
}

void ProgressTracker::completeProgress(unsigned long identifier) {
    ProgressItem* item = itemFor(identifier);
    if (!item)
        return;
    // Takes the unused part of the guess out of the total: 2400 expected and 1200 received lowers
    // it by 1200.
    m_expectedBytes += item->received - item->expected;
    m_items.remove(identifier);
    delete item;
}

} // namespace Tessaron
