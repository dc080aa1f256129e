/*
 * Answers length, index and name queries over the elements below a root that acceptsElement
 * approves, walking the tree in document order. The count and the last item found are kept in a
 * caches record, which the list either creates or is handed, so that later queries can skip or
 * shorten the walk. Those answers hold only while the tree stays as it was; after a change
 * invalidateCache has to run first. The list is registered with its root from construction to
 * destruction.
 */
#include "document/dom/DynamicNodeList.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"

namespace Tessaron {

DynamicNodeList::DynamicNodeList(PassRefPtr<Node> rootNode)
    : m_rootNode(rootNode), m_caches(Caches::create()), m_ownsCaches(true) {
    m_rootNode->registerDynamicNodeList(this);
}

DynamicNodeList::DynamicNodeList(PassRefPtr<Node> rootNode, Caches* caches)
    : m_rootNode(rootNode), m_caches(caches), m_ownsCaches(false) {
    m_rootNode->registerDynamicNodeList(this);
}

DynamicNodeList::~DynamicNodeList() {
    m_rootNode->unregisterDynamicNodeList(this);
}

void DynamicNodeList::invalidateCache() {
    // With a record handed in from outside, this also drops the answers for any other list that
    // uses the same record.
    m_caches->reset();
}

bool DynamicNodeList::isMember(Node* node) const {
    // The bounded walks never leave the subtree; the root itself is never a member.
    return node != m_rootNode.get() && node->isElementNode() &&
           acceptsElement(static_cast<Element*>(node));
}

unsigned DynamicNodeList::length() const {
    if (m_caches->isLengthCacheValid)
        return m_caches->cachedLength;
    unsigned length = 0;
    Node* root = m_rootNode.get();
    for (Node* n = root->firstChild(); n; n = n->traverseNextNode(root))
        length += isMember(n);
    m_caches->cachedLength = length;
    m_caches->isLengthCacheValid = true;
    return length;
}

Node* DynamicNodeList::cacheItem(Node* node, unsigned offset) const {
    // Node, offset and flag are set together, so that item can resume from this node and trust its
    // index.
    m_caches->lastItem = node;
    m_caches->lastItemOffset = offset;
    m_caches->isItemCacheValid = true;
    return node;
}

Node* DynamicNodeList::itemForwardsFromCurrent(Node* start, unsigned offset,
                                               int remainingOffset) const {
    Node* root = m_rootNode.get();
    // The start node counts as well. Going from a cached index 4 to 6, remainingOffset is 2:
    // members 4 and 5 are passed while it drops to 0, and member 6 is returned. Running off the
    // end leaves the cache as it was.
    for (Node* n = start; n; n = n->traverseNextNode(root)) {
        if (!isMember(n))
            continue;
        if (!remainingOffset)
            return cacheItem(n, offset);
        --remainingOffset;
    }
    return nullptr;
}

Node* DynamicNodeList::itemBackwardsFromCurrent(Node* start, unsigned offset,
                                                int remainingOffset) const {
    Node* root = m_rootNode.get();
    // Here remainingOffset is negative and counts up to zero. Going from a cached index 6 back to
    // 4 it is -2, so members 6 and 5 are passed and member 4 is returned.
    for (Node* n = start; n; n = n->traversePreviousNode(root)) {
        if (!isMember(n))
            continue;
        if (!remainingOffset)
            return cacheItem(n, offset);
        ++remainingOffset;
    }
    return nullptr;
}

Node* DynamicNodeList::item(unsigned offset) const {
    // Indexes past what a signed count can hold are past the end of any tree.
    if (offset > static_cast<unsigned>(INT32_MAX))
        return nullptr;
    int remainingOffset = static_cast<int>(offset);
    Node* start = m_rootNode->firstChild();
    if (m_caches->isItemCacheValid) {
        unsigned lastOffset = m_caches->lastItemOffset;
        if (offset == lastOffset)
            return m_caches->lastItem;
        // Starts from whichever known place is nearer. With index 10 cached, 7 is 3 steps back
        // against 7 from the front, so the walk goes back with -3; 2 is 8 steps back, so it starts
        // at the first child. An index beyond the cached one continues from there.
        if (offset > lastOffset || lastOffset - offset < offset) {
            start = m_caches->lastItem;
            remainingOffset -= static_cast<int>(lastOffset);
        }
    }
    if (remainingOffset < 0)
        return itemBackwardsFromCurrent(start, offset, remainingOffset);
    return itemForwardsFromCurrent(start, offset, remainingOffset);
}

Node* DynamicNodeList::itemWithName(const AtomicString& elementId) const {
    Node* root = m_rootNode.get();
    if (root->isDocumentNode() || root->inDocument()) {
        // Only the document's element for the id is considered.
        Element* element = root->document()->getElementById(elementId);
        if (element && acceptsElement(element)) {
            // The id lookup spans the whole document, so the element counts only if root is among
            // its ancestors. Starting at the parent keeps the root itself from matching.
            for (Node* p = element->parentNode(); p; p = p->parentNode()) {
                if (p == root)
                    return element;
            }
        }
        return nullptr;
    }
    unsigned count = length();
    // Outside the document the members are scanned in order and the first match wins. Each item
    // call resumes from the one cached just before, so the scan does not restart at the front for
    // every index.
    for (unsigned i = 0; i < count; ++i) {
        Node* node = item(i);
        if (node && node->isElementNode() &&
            static_cast<Element*>(node)->getIDAttribute() == elementId)
            return node;
    }
    return nullptr;
}

} // namespace Tessaron
