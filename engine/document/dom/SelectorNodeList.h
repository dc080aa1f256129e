#pragma once
// Selector queries: the elements below a root that match a selector list, as a snapshot.

#include "zarn/PassRefPtr.h"

namespace Tessaron {

class CSSSelectorList;
class Node;
class NodeList;

// The matching elements in document order, each once. A single id selector in a standards-mode
// document is answered through the document's id map when the id is borne once.
Zarn::PassRefPtr<NodeList> createSelectorNodeList(Node* rootNode, const CSSSelectorList&);

} // namespace Tessaron
