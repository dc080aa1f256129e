#pragma once
// Stand-in: the collections' base, with only the kinds the units use (10, 11 and 17).
// The base of HTML collections: a counted object over a base node, with a kind and a cache
// record. Subclasses name their members by stepping from one to the next (itemAfter); the base
// answers item, length and named lookups from that walk and keeps its answers in the record,
// which resetCollectionInfo drops whenever the document's tree version moved on. A collection
// given no record keeps one of its own.
//
// Named lookups look at ids first (ids-done clear), then at name attributes.

#include "core/document/dom/Document.h"
#include "core/document/dom/Node.h"
#include "core/platform/QualifiedName.h"
#include "document/dom/CollectionCache.h"
#include "zarn/Assertions.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class Element;

class HTMLCollection : public Zarn::RefCounted<HTMLCollection> {
public:
    enum Type { WindowNamedItems = 10, DocumentNamedItems = 11, FormElements = 17 };

    virtual ~HTMLCollection();

    virtual Node* item(unsigned index) const;
    virtual Node* nextItem() const;
    virtual Node* namedItem(const AtomicString& name) const;
    virtual Node* nextNamedItem(const AtomicString& name) const;
    // The member after `previous` (the first with null), or null at the end.
    virtual Element* itemAfter(Element* previous) const;
    virtual unsigned calcLength() const;
    virtual void updateNameCache() const;

    unsigned length() const;
    Node* firstItem() const { return item(0); }

    Node* base() const { return m_base.get(); }
    int type() const { return m_type; }
    CollectionCache* info() const { return m_info; }

    // Drops the record's answers when the document changed since they were found. Inline:
    // every item and length call starts here.
    void resetCollectionInfo() const {
        uint32_t version = static_cast<uint32_t>(m_base->document()->domTreeVersion());
        if (m_info->version != version)
            resetCollectionRecord(version);
    }
    // The record's answers belong to the document as it is now: resetCollectionInfo ran since
    // the tree last changed.
    bool infoIsCurrent() const {
        return m_info->version == static_cast<uint32_t>(m_base->document()->domTreeVersion());
    }

    // Whether the element's attribute has the text `name`; a missing attribute matches nothing.
    static bool attributeEquals(const Element*, const QualifiedName& attributeName,
                                const String& name);

protected:
    // `info` is the owner's record; null makes the collection keep its own.
    HTMLCollection(PassRefPtr<Node> base, int type, CollectionCache* info);

    mutable bool m_idsDone = false;
    // The named walk went past its last match: the next call answers null at once.
    mutable bool m_namedDone = false;

private:
    // Whether `element` has the attribute the current named pass looks at (id, then name) equal
    // to `name`; the name pass skips elements already found by id.
    bool checkForNameMatch(Element*, bool checkName, const AtomicString& name) const;
    void resetCollectionRecord(uint32_t version) const;

    RefPtr<Node> m_base;
    int m_type;
    CollectionCache* m_info;
    bool m_ownsInfo;
};

} // namespace Tessaron
