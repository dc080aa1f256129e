#pragma once
// Stand-in: table and table-section elements, only the rows collection.
// Table and table-section shells: the row collection walks their children by tag; the table
// hands out that collection.

#include "core/document/dom/Element.h"

namespace Tessaron {

class HTMLCollection;

class HTMLTableElement final : public HTMLElement {
public:
    static PassRefPtr<HTMLTableElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLTableElement(tagName, document));
    }

    // The rows in table order, as a new collection.
    PassRefPtr<HTMLCollection> rows();

private:
    HTMLTableElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}
};

// thead, tbody and tfoot.
class HTMLTableSectionElement final : public HTMLElement {
public:
    static PassRefPtr<HTMLTableSectionElement> create(const QualifiedName& tagName,
                                                      Document* document) {
        return adoptRef(new HTMLTableSectionElement(tagName, document));
    }

private:
    HTMLTableSectionElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}
};

} // namespace Tessaron
