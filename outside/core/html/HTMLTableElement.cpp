/*
 * Gives a table's rows as a collection created from the table.
 */
#include "core/HTMLTableElement.h"

#include "document/HTMLTableRowsCollection.h"

namespace Tessaron {

PassRefPtr<HTMLCollection> HTMLTableElement::rows() {
    return HTMLTableRowsCollection::create(this);
}

} // namespace Tessaron
