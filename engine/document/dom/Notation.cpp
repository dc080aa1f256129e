/*
 * Answers the node queries of a leaf node; apart from the name, each answer is fixed.
 */
#include "document/dom/Notation.h"

namespace Tessaron {

// The strings are left unset, so nodeName() gives a null string for a notation made this way.
Notation::Notation(Document* document) : ContainerNode(document) {}

Notation::Notation(Document* document, const String& name, const String& publicId,
                   const String& systemId)
    : ContainerNode(document), m_name(name), m_publicId(publicId), m_systemId(systemId) {}

Notation::~Notation() = default;

String Notation::nodeName() const {
    return m_name;
}

Node::NodeType Notation::nodeType() const {
    return NOTATION_NODE;
}

PassRefPtr<Node> Notation::cloneNode(bool) {
    // Notations are not cloned.
    return nullptr;
}

bool Notation::childTypeAllowed(NodeType) {
    return false;
}

} // namespace Tessaron
