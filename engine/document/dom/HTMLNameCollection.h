#pragma once
// The elements a script reaches through a name on the window object (kind 10) or on the
// document object (kind 11), in document order. The record is the document's for that kind and
// name, so every such collection over one name shares its answers.

#include "core/document/html/HTMLCollection.h"

namespace Tessaron {

class Document;

class HTMLNameCollection final : public HTMLCollection {
public:
    static PassRefPtr<HTMLNameCollection> create(PassRefPtr<Document> document, int type,
                                                 const String& name) {
        return adoptRef(new HTMLNameCollection(document, type, name));
    }
    ~HTMLNameCollection() override;

    Element* itemAfter(Element* previous) const override;

    const String& name() const { return m_name; }

private:
    HTMLNameCollection(PassRefPtr<Document>, int type, const String& name);

    bool isMember(Element*) const;

    String m_name;
};

} // namespace Tessaron
