#pragma once
// A table's rows in table order: the rows of every thead, then the table's own rows and the
// rows of every tbody as they come, then the rows of every tfoot. Only the table's children and
// its sections' children are looked at, so rows of nested tables never count.

#include "core/document/html/HTMLCollection.h"

namespace Tessaron {

class HTMLTableElement;

class HTMLTableRowsCollection final : public HTMLCollection {
public:
    static PassRefPtr<HTMLTableRowsCollection> create(PassRefPtr<HTMLTableElement>);
    ~HTMLTableRowsCollection() override;

    Element* itemAfter(Element* previous) const override;

    // The row after `previous` (the first with null), or null.
    static Element* rowAfter(HTMLTableElement*, Element* previous);
    static Element* lastRow(HTMLTableElement*);

private:
    explicit HTMLTableRowsCollection(PassRefPtr<HTMLTableElement>);
};

} // namespace Tessaron
