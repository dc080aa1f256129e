/*
 * Queues position requests and answers them in batches. Both request calls append to one list, a
 * watch under a new number and a one-shot request under 0, and nothing is answered until a deliver
 * call comes. That call walks a copy of the list while the watches go back into the original.
 */
#include "core/loader/page/Geolocation.h"

namespace Tessaron {

void Geolocation::getCurrentPosition(PassRefPtr<PositionCallback> success,
                                     PassRefPtr<PositionErrorCallback> error,
                                     PassRefPtr<PositionOptions> options) {
    m_requests.append(Request{success, error, options, 0});
}

int Geolocation::watchPosition(PassRefPtr<PositionCallback> success,
                               PassRefPtr<PositionErrorCallback> error,
                               PassRefPtr<PositionOptions> options) {
    m_requests.append(Request{success, error, options, ++m_lastWatchId});
    return m_lastWatchId;
}

unsigned Geolocation::deliverPosition(Geoposition* position) {
    // The callbacks may add requests; answer those that were there.
    Zarn::Vector<Request> requests = m_requests;
    m_requests.clear();
    unsigned raised = 0;
    for (const Request& request : requests) {
        // Put back before its callback runs, so a watch stands ahead of whatever that callback
        // adds. Watch numbers 0, 1, 0, 2 leave 1, 2 in the list.
        if (request.watchId)
            m_requests.append(request);
        if (!request.successCallback)
            continue;
        bool raisedException = false;
        request.successCallback->handleEvent(position, raisedException);
        raised += raisedException;
    }
    return raised;
}

void Geolocation::deliverError(PositionError* error) {
    Zarn::Vector<Request> requests = m_requests;
    // The copy's references keep the callbacks alive past this.
    m_requests.clear();
    for (const Request& request : requests) {
        if (request.watchId)
            m_requests.append(request);
        if (request.errorCallback)
            request.errorCallback->handleEvent(error);
    }
}

} // namespace Tessaron
