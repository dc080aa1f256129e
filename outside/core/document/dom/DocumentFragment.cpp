/*
 * Gives a fragment its fixed node name, its copying, and the list of node kinds it accepts as
 * children.
 */
#include "core/document/dom/DocumentFragment.h"

namespace Tessaron {

String DocumentFragment::nodeName() const {
    return "#document-fragment";
}

PassRefPtr<Node> DocumentFragment::cloneNode(bool deep) {
    RefPtr<DocumentFragment> clone = create(document());
    if (deep)
        cloneChildNodes(clone.get());
    return clone.release();
}

bool DocumentFragment::childTypeAllowed(NodeType type) {
    switch (type) {
    case ELEMENT_NODE:
    case PROCESSING_INSTRUCTION_NODE:
    case COMMENT_NODE:
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case ENTITY_REFERENCE_NODE:
        return true;
    // Attributes, documents and other fragments end up here, so a fragment cannot be a child of
    // another.
    default:
        return false;
    }
}

} // namespace Tessaron
