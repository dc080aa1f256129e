#pragma once
// A live list of the elements below a root that a subclass accepts, in document order. Nothing
// is materialised: queries walk the subtree and remember the length and the last item found, so
// a loop over the list costs one step per item. The answers are trusted until the record is
// reset; the list registers with its root so that tree changes reset it.
//
// Several lists may share one record (Caches); a list made without one owns its own.

#include "document/dom/NodeList.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class Element;

class DynamicNodeList : public NodeList {
public:
    struct Caches : Zarn::RefCounted<Caches> {
        static PassRefPtr<Caches> create() { return adoptRef(new Caches); }
        void reset() {
            lastItem = nullptr;
            isLengthCacheValid = false;
            isItemCacheValid = false;
        }

        unsigned cachedLength = 0;
        Node* lastItem = nullptr;
        unsigned lastItemOffset = 0;
        bool isLengthCacheValid = false;
        bool isItemCacheValid = false;

    private:
        Caches() = default;
    };

    ~DynamicNodeList() override;

    unsigned length() const override;
    Node* item(unsigned index) const override;
    Node* itemWithName(const AtomicString& elementId) const override;

    // Whether the element belongs to the list.
    virtual bool acceptsElement(const Element*) const = 0;

    void invalidateCache();

    Node* rootNode() const { return m_rootNode.get(); }
    Caches* caches() const { return m_caches.get(); }
    bool ownsCaches() const { return m_ownsCaches; }

protected:
    explicit DynamicNodeList(PassRefPtr<Node> rootNode);
    // Shares `caches` with other lists.
    DynamicNodeList(PassRefPtr<Node> rootNode, Caches* caches);

private:
    bool isMember(Node*) const;
    Node* itemForwardsFromCurrent(Node* start, unsigned offset, int remainingOffset) const;
    Node* itemBackwardsFromCurrent(Node* start, unsigned offset, int remainingOffset) const;
    Node* cacheItem(Node*, unsigned offset) const;

    RefPtr<Node> m_rootNode;
    RefPtr<Caches> m_caches;
    bool m_ownsCaches;
};

} // namespace Tessaron
