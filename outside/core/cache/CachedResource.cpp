/*
 * Keeps an entry's bytes, sizes, clients and revalidation link in step and decides when it may be
 * deleted. While the entry is in the memory cache, each size change is passed on as a difference,
 * so the cache's total follows. Clients sit in a counted set; removing the last one may delete the
 * entry, so callers must not touch it afterwards unless something else keeps it.
 */
#include "core/cache/CachedResource.h"

#include "cache/CachedResourceClient.h"
#include "cache/CachedResourceHandle.h"
#include "core/cache/Cache.h"

namespace Tessaron {

CachedResource::CachedResource(const String& url, Type type) : m_url(url), m_type(type) {}

// Ending the revalidation clears the flag on the other resource, which would otherwise block its
// deletion for good. A cached entry then takes its whole size off the cache's total.
CachedResource::~CachedResource() {
    if (m_resourceToRevalidate)
        clearResourceToRevalidate();
    if (m_inCache)
        cache()->adjustSize(-static_cast<int64_t>(size()));
}

void CachedResource::load(DocLoader* docLoader, bool incremental, bool skipCanLoadCheck,
                          bool sendResourceLoadCallbacks) {
    m_sendResourceLoadCallbacks = sendResourceLoadCallbacks;
    m_docLoader = docLoader;
    // Set before the loader runs, so that a failure it reports at once is not overwritten.
    m_loading = true;
    cache()->loader()->load(docLoader, this, incremental, skipCanLoadCheck,
                            sendResourceLoadCallbacks);
}

void CachedResource::addClient(CachedResourceClient* client) {
    if (!client)
        return;
    // The client is counted before didAddClient runs, so an override that walks the clients
    // already finds it.
    m_clients.add(client);
    didAddClient(client);
}

void CachedResource::removeClient(CachedResourceClient* client) {
    // For a client added twice, the first removal only lowers its count and returns here.
    if (!m_clients.remove(client) || hasClients())
        return;
    // On this path allClientsRemoved is not called, and no member may be touched after the delete.
    if (canDelete() && !m_inCache) {
        delete this;
        return;
    }
    allClientsRemoved();
}

const char* CachedResource::dataBytes() const {
    if (!m_data)
        return nullptr;
    if (const PurgeableBuffer* block = m_data->purgeableBuffer())
        return block->data();
    return m_data->data();
}

void CachedResource::setAllData(PassRefPtr<SharedBuffer> buffer) {
    m_data = buffer;
    setEncodedSize(m_data ? m_data->size() : 0);
    m_loading = false;
}

void CachedResource::setEncodedSize(unsigned size) {
    // Both sizes are widened to signed before subtracting, so shrinking from 100 to 40 reports -60
    // instead of wrapping around.
    if (m_inCache)
        cache()->adjustSize(static_cast<int64_t>(size) - static_cast<int64_t>(m_encodedSize));
    m_encodedSize = size;
}

void CachedResource::setDecodedSize(uint64_t size) {
    if (m_inCache)
        cache()->adjustSize(static_cast<int64_t>(size) - static_cast<int64_t>(m_decodedSize));
    m_decodedSize = size;
}

void CachedResource::setResourceToRevalidate(CachedResource* resource) {
    if (m_resourceToRevalidate)
        clearResourceToRevalidate();
    m_resourceToRevalidate = resource;
    if (resource)
        resource->m_isBeingRevalidated = true;
}

void CachedResource::clearResourceToRevalidate() {
    if (!m_resourceToRevalidate)
        return;
    // The flag must be cleared before deleteIfPossible, since canDelete refuses while it is set.
    // The old resource may be gone after that call.
    m_resourceToRevalidate->m_isBeingRevalidated = false;
    CachedResource* old = m_resourceToRevalidate;
    m_resourceToRevalidate = nullptr;
    m_handlesToRevalidate.clear();
    old->deleteIfPossible();
}

void CachedResource::switchClientsToRevalidatedResource() {
    CachedResource* target = m_resourceToRevalidate;
    if (!target)
        return;
    Zarn::Vector<CachedResourceHandleBase*> handles;
    copyToVector(m_handlesToRevalidate, handles);
    for (CachedResourceHandleBase* handle : handles)
        handle->setResource(target);
    m_handlesToRevalidate.clear();

    Zarn::Vector<CachedResourceClient*> clients;
    Zarn::Vector<unsigned> counts;
    for (const auto& entry : m_clients) {
        clients.append(entry.first);
        counts.append(entry.second);
    }
    // Clients move with their counts: one registered twice here is added twice to the target, so
    // its two later removals still balance.
    m_clients.clear();
    for (size_t i = 0; i < clients.size(); ++i) {
        for (unsigned n = 0; n < counts[i]; ++n)
            target->addClient(clients[i]);
    }
}

bool CachedResource::canDelete() const {
    return !hasClients() && !m_handleCount && !m_requestInFlight && !m_resourceToRevalidate &&
           !m_isBeingRevalidated;
}

void CachedResource::deleteIfPossible() {
    if (canDelete() && !m_inCache)
        delete this;
}

bool CachedResource::isSafeToMakePurgeable() const {
    return !hasClients() && !m_resourceToRevalidate && !m_isBeingRevalidated;
}

bool CachedResource::makePurgeable(bool purgeable) {
    if (!m_data)
        return false;
    if (purgeable == isPurgeable())
        return true;
    if (purgeable) {
        m_data = SharedBuffer::adoptPurgeableBuffer(
            PurgeableBuffer::create(m_data->data(), m_data->size()).leakPtr());
        return true;
    }
    const PurgeableBuffer* block = m_data->purgeableBuffer();
    // The bytes are copied out before m_data is replaced, because the block belongs to the buffer
    // that the assignment lets go.
    Zarn::Vector<char> bytes;
    bytes.append(block->data(), block->size());
    m_data = SharedBuffer::adoptVector(bytes);
    return true;
}

CachedResourceClientWalker::CachedResourceClientWalker(
    const Zarn::HashCountedSet<CachedResourceClient*>& clientSet)
    : m_clientSet(clientSet) {
    for (const auto& entry : clientSet)
        m_clients.append(entry.first);
}

CachedResourceClient* CachedResourceClientWalker::next() {
    while (m_index < m_clients.size()) {
        CachedResourceClient* client = m_clients[m_index++];
        // Only the pointer value is looked up in the live set, so a client destroyed after its
        // removal is not dereferenced.
        if (m_clientSet.contains(client))
            return client;
    }
    return nullptr;
}

} // namespace Tessaron
