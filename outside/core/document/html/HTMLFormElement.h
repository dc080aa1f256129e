#pragma once
// Stand-in: the form's control and image lists and its collection record, no more.
// The form element shell: its associated controls and its images, each in document order, are
// the controls and img elements below it that no nested form claims. The lists are rebuilt
// when the document's tree version moved on since they were made. The form owns the cache
// record its control collections share, made by the first of them.

#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

class HTMLCollection;
class HTMLFormControlElement;
struct CollectionCache;

class HTMLFormElement final : public HTMLElement {
public:
    static PassRefPtr<HTMLFormElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLFormElement(tagName, document));
    }
    ~HTMLFormElement() override;

    const Zarn::Vector<HTMLFormControlElement*>& formElements() const {
        if (m_listsVersion != document()->domTreeVersion())
            updateLists();
        return m_formElements;
    }
    const Zarn::Vector<Element*>& imageElements() const;
    // The number of enumerable controls.
    unsigned length() const;

    // The control collection (a new collection object over the shared record).
    PassRefPtr<HTMLCollection> elements();

    CollectionCache* collectionInfo() const { return m_collectionInfo.get(); }
    // Takes ownership.
    void setCollectionInfo(CollectionCache*);

private:
    // Out of line: the cache record is only declared here.
    HTMLFormElement(const QualifiedName& tagName, Document* document);

    void updateLists() const;

    OwnPtr<CollectionCache> m_collectionInfo;
    mutable Zarn::Vector<HTMLFormControlElement*> m_formElements;
    mutable Zarn::Vector<Element*> m_imageElements;
    mutable uint64_t m_listsVersion = UINT64_MAX;
};

} // namespace Tessaron
