/*
 * Turns script arguments into geolocation requests. Both methods read their arguments through one
 * shared routine into a request record, then hand the record's references to the service. Reading
 * stops at the first failure with an exception pending, and the method then returns undefined
 * without reaching the service.
 */
#include "bindings/JSCustomPositionCallback.h"
#include "bindings/JSCustomPositionErrorCallback.h"
#include "bindings/JSGeolocation.h"
#include "core/bindings/JSDOMBinding.h"
#include "core/document/dom/ExceptionCode.h"
#include "qvl/ExecState.h"

namespace Tessaron {

using namespace Qvl;

const ClassInfo JSGeolocation::s_info = {"Geolocation", &JSObject::s_info, nullptr};

JSGeolocation::JSGeolocation(PassRefPtr<Structure> structure, Geolocation* impl)
    : JSObject(structure), m_impl(impl) {
    // Paired with the deref in the destructor, as m_impl is a raw pointer; impl must not be null.
    m_impl->ref();
}

JSGeolocation::~JSGeolocation() {
    m_impl->deref();
}

// Reads the three properties in a fixed order and checks for an exception after each read and each
// conversion, since either may run script. An object with just a timeout of 5000 gives false, 5000
// and 0. Null can mean a non-object or an exception, so the caller has to check which.
PassRefPtr<PositionOptions> createPositionOptions(ExecState* exec, JSValue value) {
    JSObject* object = value.getObject();
    if (!object)
        return nullptr;

    JSValue enableHighAccuracyValue = object->get(exec, Identifier(exec, "enableHighAccuracy"));
    if (exec->hadException())
        return nullptr;
    bool enableHighAccuracy = enableHighAccuracyValue.toBoolean(exec);
    if (exec->hadException())
        return nullptr;

    JSValue timeoutValue = object->get(exec, Identifier(exec, "timeout"));
    if (exec->hadException())
        return nullptr;
    unsigned timeout = timeoutValue.toUInt32(exec);
    if (exec->hadException())
        return nullptr;

    JSValue maximumAgeValue = object->get(exec, Identifier(exec, "maximumAge"));
    if (exec->hadException())
        return nullptr;
    unsigned maximumAge = maximumAgeValue.toUInt32(exec);
    if (exec->hadException())
        return nullptr;

    return PositionOptions::create(enableHighAccuracy, timeout, maximumAge);
}

namespace {

// Holds references while the arguments are read, so callbacks already made are released when a
// later argument fails.
struct PositionRequest {
    RefPtr<PositionCallback> success;
    RefPtr<PositionErrorCallback> error;
    RefPtr<PositionOptions> options;
};

// The arguments read as both methods read them; false when the call must end (an exception is
// then pending). Whatever was made so far goes with the request record.
bool readPositionRequest(ExecState* exec, const ArgList& args, PositionRequest& request) {
    JSValue successValue = args.at(0);
    if (exec->hadException())
        return false;
    if (!successValue.isObject()) {
        setDOMException(exec, TYPE_MISMATCH_ERR);
        return false;
    }
    Frame* frame = frameOfExecState(exec);
    // Without a frame no callback is made, yet the remaining arguments are still checked and can
    // still raise an exception.
    if (frame)
        request.success = JSCustomPositionCallback::create(asObject(successValue), frame);

    // An error callback given as null or undefined counts as omitted, so options can follow it in
    // third place.
    if (args.size() >= 2 && !args.at(1).isUndefinedOrNull()) {
        JSValue errorValue = args.at(1);
        if (!errorValue.isObject()) {
            setDOMException(exec, TYPE_MISMATCH_ERR);
            return false;
        }
        if (frame)
            request.error = JSCustomPositionErrorCallback::create(asObject(errorValue), frame);
    }

    if (args.size() >= 3 && !args.at(2).isUndefinedOrNull()) {
        request.options = createPositionOptions(exec, args.at(2));
        // The exception decides, not the null result: options given as the number 5 yield null
        // with nothing pending, and the request goes on without options.
        if (exec->hadException())
            return false;
    }
    return true;
}

} // namespace

JSValue JSGeolocation::getCurrentPosition(ExecState* exec, const ArgList& args) {
    PositionRequest request;
    if (!readPositionRequest(exec, args, request))
        return jsUndefined();
    // release moves the references out of the record and leaves it empty, so the request must not
    // be read after this call.
    m_impl->getCurrentPosition(request.success.release(), request.error.release(),
                               request.options.release());
    return jsUndefined();
}

JSValue JSGeolocation::watchPosition(ExecState* exec, const ArgList& args) {
    PositionRequest request;
    // A failed read returns undefined, so script gets a number only when the service was asked to
    // start a watch.
    if (!readPositionRequest(exec, args, request))
        return jsUndefined();
    int watchId = m_impl->watchPosition(request.success.release(), request.error.release(),
                                        request.options.release());
    return jsNumber(exec, static_cast<int32_t>(watchId));
}

} // namespace Tessaron
