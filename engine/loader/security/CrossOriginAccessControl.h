#pragma once
// Cross-origin access control: which requests go out without a preflight, which response headers
// a cross-origin reader may see, and whether a response grants a requesting origin access.

#include "core/platform/text/String.h"

namespace Tessaron {

class HTTPHeaderMap;
class ResourceResponse;
class SecurityOrigin;

// "GET", "HEAD" or "POST", in exactly that case.
bool isOnAccessControlSimpleRequestMethodWhitelist(const String& method);
// Accept, Accept-Language and Content-Language always; Content-Type only for the three form
// types.
bool isOnAccessControlSimpleRequestHeaderWhitelist(const String& name, const String& value);
bool isSimpleCrossOriginAccessRequest(const String& method, const HTTPHeaderMap&);
// The six headers every cross-origin reader may see, without regard to case.
bool isOnAccessControlResponseHeaderWhitelist(const String& name);

// "*" grants a request without credentials; otherwise Access-Control-Allow-Origin must be the
// requester's serialised origin exactly, and a request with credentials also needs
// Access-Control-Allow-Credentials: true.
bool passesAccessControlCheck(const ResourceResponse&, bool includeCredentials, SecurityOrigin*);

} // namespace Tessaron
