/*
 * Keeps the URL and first request of a load, tracks the loaders feeding its plug-in streams, and
 * builds the error for a missing file.
 */
#include "core/loader/FrameLoader.h"

#include "core/loader/ResourceLoader.h"
#include "core/network/ResourceError.h"
#include "core/network/ResourceResponse.h"

namespace Tessaron {

DocumentLoader::DocumentLoader(const KURL& url) : m_url(url), m_originalRequest(url) {}

DocumentLoader::DocumentLoader(const ResourceRequest& request)
    : m_url(request.url()), m_originalRequest(request) {}

// Defined here because destroying the set of references needs the full ResourceLoader type, which
// the header only declares.
DocumentLoader::~DocumentLoader() = default;

// The set holds a counted reference, so a loader stays alive while it is listed.
void DocumentLoader::addPlugInStreamLoader(ResourceLoader* loader) {
    m_plugInStreamLoaders.add(loader);
}

void DocumentLoader::removePlugInStreamLoader(ResourceLoader* loader) {
    m_plugInStreamLoaders.remove(loader);
}

bool DocumentLoader::hasPlugInStreamLoader(ResourceLoader* loader) const {
    return m_plugInStreamLoaders.contains(loader);
}

ResourceError FrameLoader::fileDoesNotExistError(const ResourceResponse& response) const {
    return ResourceError("TessaronErrorDomain", -1100, response.url().string(),
                         "The requested file does not exist.");
}

} // namespace Tessaron
