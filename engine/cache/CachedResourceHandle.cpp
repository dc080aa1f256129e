/*
 * Moves a handle between resources while keeping their handle counts in step.
 */
#include "cache/CachedResourceHandle.h"

#include "core/cache/CachedResource.h"
#include "zarn/Assertions.h"

namespace Tessaron {

void CachedResourceHandleBase::setResource(CachedResource* resource) {
    // Reassigning the same resource must stop here: letting go first could take its count from 1
    // to 0 and delete the resource about to be stored.
    if (resource == m_resource)
        return;
    if (CachedResource* old = m_resource) {
        ASSERT(old->m_handleCount > 0);
        --old->m_handleCount;
        if (old->m_resourceToRevalidate)
            old->m_handlesToRevalidate.remove(this);
        // Stored first: the old resource may delete itself just below.
        m_resource = nullptr;
        if (!old->m_handleCount)
            old->deleteIfPossible();
    }
    m_resource = resource;
    if (resource) {
        ++resource->m_handleCount;
        if (resource->m_resourceToRevalidate)
            resource->m_handlesToRevalidate.add(this);
    }
}

} // namespace Tessaron
