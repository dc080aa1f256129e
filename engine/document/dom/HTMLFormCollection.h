#pragma once
// A form's enumerable controls, walked over the form's own control list rather than the tree,
// with named lookups by id, then by name, over the controls and then the form's images. Every
// collection of one form shares the record the form keeps.

#include "core/document/html/HTMLCollection.h"

namespace Tessaron {

class HTMLFormElement;
class QualifiedName;

class HTMLFormCollection final : public HTMLCollection {
public:
    static PassRefPtr<HTMLFormCollection> create(PassRefPtr<HTMLFormElement>);
    ~HTMLFormCollection() override;

    Node* item(unsigned index) const override;
    Node* nextItem() const override;
    Node* namedItem(const AtomicString& name) const override;
    Node* nextNamedItem(const AtomicString& name) const override;
    unsigned calcLength() const override;
    void updateNameCache() const override;

    // The first enumerable control whose `attributeName` is `name` (the named walk starts again).
    Element* getNamedItem(const QualifiedName& attributeName, const AtomicString& name) const;
    // The match after `duplicateNumber` earlier ones among the controls; among the images only
    // when no control matches at all.
    Element* getNamedFormItem(const QualifiedName& attributeName, const String& name,
                              int duplicateNumber) const;
    Element* nextNamedItemInternal(const String& name) const;

private:
    explicit HTMLFormCollection(PassRefPtr<HTMLFormElement>);

    HTMLFormElement* form() const;
};

} // namespace Tessaron
