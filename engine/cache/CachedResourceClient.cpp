/*
 * Gives every client callback a default body, so a resource can call one without asking whether
 * the client handles it.
 */
#include "cache/CachedResourceClient.h"

namespace Tessaron {

CachedResourceClient::~CachedResourceClient() = default;

void CachedResourceClient::imageChanged(CachedImage*) {}

// A client that draws images must override this, or frames may be dropped while still needed.
bool CachedResourceClient::willRenderImage(CachedImage*) {
    return false;
}

void CachedResourceClient::setCSSStyleSheet(const String&, const String&,
                                            const CachedCSSStyleSheet*) {}

void CachedResourceClient::setXSLStyleSheet(const String&, const String&) {}

void CachedResourceClient::fontLoaded(CachedFont*) {}

void CachedResourceClient::notifyFinished(CachedResource*) {}

} // namespace Tessaron
