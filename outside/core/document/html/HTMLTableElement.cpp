/*
 * Builds the rows collection on request; the table keeps no pointer to it.
 */
#include "core/document/html/HTMLTableElement.h"

#include "document/dom/HTMLTableRowsCollection.h"

namespace Tessaron {

PassRefPtr<HTMLCollection> HTMLTableElement::rows() {
    return HTMLTableRowsCollection::create(this);
}

} // namespace Tessaron
