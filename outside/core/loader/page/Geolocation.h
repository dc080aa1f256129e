#pragma once
// Stand-in: the position service as its binding sees it; a fake whose requests tests answer.
// With the callback interfaces it calls and the values it passes. The service keeps every
// request; a test or the embedder answers them with deliverPosition and deliverError.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Geoposition : public RefCounted<Geoposition>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<Geoposition> create(double latitude, double longitude, double timestamp) {
        return adoptRef(new Geoposition(latitude, longitude, timestamp));
    }
    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    double timestamp() const { return m_timestamp; }

private:
    Geoposition(double latitude, double longitude, double timestamp)
        : m_latitude(latitude), m_longitude(longitude), m_timestamp(timestamp) {}
    double m_latitude;
    double m_longitude;
    double m_timestamp;
};

class PositionError : public RefCounted<PositionError>, public Zarn::FastAllocBase {
public:
    enum ErrorCode { PERMISSION_DENIED = 1, POSITION_UNAVAILABLE = 2, TIMEOUT = 3 };
    static PassRefPtr<PositionError> create(ErrorCode code, const String& message) {
        return adoptRef(new PositionError(code, message));
    }
    ErrorCode code() const { return m_code; }
    const String& message() const { return m_message; }

private:
    PositionError(ErrorCode code, const String& message) : m_code(code), m_message(message) {}
    ErrorCode m_code;
    String m_message;
};

// The callback interfaces: counted, deleted through the virtual destructor by the release that
// finds 1. The position callback raises its flag when the script it ran threw.
class PositionCallback : public RefCounted<PositionCallback>, public Zarn::FastAllocBase {
public:
    virtual ~PositionCallback() = default;
    virtual void handleEvent(Geoposition*, bool& raisedException) = 0;
};

class PositionErrorCallback : public RefCounted<PositionErrorCallback>, public Zarn::FastAllocBase {
public:
    virtual ~PositionErrorCallback() = default;
    virtual void handleEvent(PositionError*) = 0;
};

// A request's options: counted, 1 at creation.
class PositionOptions : public RefCounted<PositionOptions>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<PositionOptions> create(bool enableHighAccuracy, unsigned timeout,
                                              unsigned maximumAge) {
        return adoptRef(new PositionOptions(enableHighAccuracy, timeout, maximumAge));
    }
    bool enableHighAccuracy() const { return m_highAccuracy; }
    unsigned timeout() const { return m_timeout; }
    unsigned maximumAge() const { return m_maximumAge; }

private:
    PositionOptions(bool enableHighAccuracy, unsigned timeout, unsigned maximumAge)
        : m_highAccuracy(enableHighAccuracy), m_timeout(timeout), m_maximumAge(maximumAge) {}
    bool m_highAccuracy;
    unsigned m_timeout;
    unsigned m_maximumAge;
};

class Geolocation : public RefCounted<Geolocation>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<Geolocation> create() { return adoptRef(new Geolocation); }

    struct Request {
        RefPtr<PositionCallback> successCallback;
        RefPtr<PositionErrorCallback> errorCallback;
        RefPtr<PositionOptions> options;
        int watchId; // 0 for a one-shot request
    };

    void getCurrentPosition(PassRefPtr<PositionCallback>, PassRefPtr<PositionErrorCallback>,
                            PassRefPtr<PositionOptions>);
    // Gives the new watch's identifier, counting from 1.
    int watchPosition(PassRefPtr<PositionCallback>, PassRefPtr<PositionErrorCallback>,
                      PassRefPtr<PositionOptions>);

    const Zarn::Vector<Request>& requests() const { return m_requests; }
    // Answers every request: one-shot requests are then done, watches stay. Gives how many
    // success callbacks raised an exception.
    unsigned deliverPosition(Geoposition*);
    void deliverError(PositionError*);

private:
    Geolocation() = default;
    Zarn::Vector<Request> m_requests;
    int m_lastWatchId = 0;
};

} // namespace Tessaron
