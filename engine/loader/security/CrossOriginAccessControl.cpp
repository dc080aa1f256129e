/*
 * Judges cross-origin requests and responses by comparing their methods, header names and header
 * values as text. isSimpleCrossOriginAccessRequest combines the method and request header
 * whitelists to tell whether a preflight can be left out, while passesAccessControlCheck reads the
 * grant from the response headers. Nothing is kept between calls apart from one shared set of
 * response header names, filled on first use.
 */
#include "loader/security/CrossOriginAccessControl.h"

#include "core/loader/security/SecurityOrigin.h"
#include "core/network/HTTPParsers.h"
#include "core/network/ResourceResponse.h"
#include "core/platform/text/StringHash.h"
#include "network/HTTPHeaderMap.h"
#include "zarn/HashSet.h"
#include "zarn/Threading.h"

namespace Tessaron {

namespace {

typedef Zarn::HashSet<String, CaseFoldingHeaderHash> HTTPHeaderSet;

// Built on first use under the lock for statics that several threads may build, and never
// destroyed.
const HTTPHeaderSet& allowedCrossOriginResponseHeaders() {
    lockAtomicallyInitializedStaticMutex();
    static const HTTPHeaderSet* headers = [] {
        HTTPHeaderSet* set = new HTTPHeaderSet;
        for (const char* name : {"cache-control", "content-language", "content-type", "expires",
                                 "last-modified", "pragma"})
            set->add(name);
        return set;
    }();
    unlockAtomicallyInitializedStaticMutex();
    // Nothing changes the set once it is built, so lookups run without the lock.
    return *headers;
}

} // namespace

bool isOnAccessControlSimpleRequestMethodWhitelist(const String& method) {
    return method == "GET" || method == "HEAD" || method == "POST";
}

bool isOnAccessControlSimpleRequestHeaderWhitelist(const String& name, const String& value) {
    if (equalIgnoringCase(name, "accept") || equalIgnoringCase(name, "accept-language") ||
        equalIgnoringCase(name, "content-language"))
        return true;
    if (!equalIgnoringCase(name, "content-type"))
        return false;
    // The value matters for this header alone: application/json, for example, is not among the
    // three types, so a request carrying it is not simple.
    String mimeType = extractMIMETypeFromMediaType(value);
    return equalIgnoringCase(mimeType, "application/x-www-form-urlencoded") ||
           equalIgnoringCase(mimeType, "multipart/form-data") ||
           equalIgnoringCase(mimeType, "text/plain");
}

bool isSimpleCrossOriginAccessRequest(const String& method, const HTTPHeaderMap& headers) {
    if (!isOnAccessControlSimpleRequestMethodWhitelist(method))
        return false;
    // One header outside the whitelist is enough to refuse. With no headers the method alone
    // decides, so a bare GET is simple.
    for (const auto& header : headers) {
        if (!isOnAccessControlSimpleRequestHeaderWhitelist(header.first, header.second))
            return false;
    }
    return true;
}

bool isOnAccessControlResponseHeaderWhitelist(const String& name) {
    return allowedCrossOriginResponseHeaders().contains(name);
}

bool passesAccessControlCheck(const ResourceResponse& response, bool includeCredentials,
                              SecurityOrigin* securityOrigin) {
    String allowOrigin = response.httpHeaderField("Access-Control-Allow-Origin");
    // The wildcard is settled before the origin is looked at, so even a requester without an
    // origin passes here if it sends no credentials.
    if (allowOrigin == "*")
        return !includeCredentials;
    // A requester without a real origin serialises as "null", which any page can send back.
    if (!securityOrigin || securityOrigin->isUnique())
        return false;
    if (allowOrigin != securityOrigin->toString())
        return false;
    if (!includeCredentials)
        return true;
    return response.httpHeaderField("Access-Control-Allow-Credentials") == "true";
}

} // namespace Tessaron
