#pragma once
// Stand-in: the small helpers the editing commands share: element makers, child snapshots, the
// editable root and the non-editable island around a node.

#include "core/document/dom/Element.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Document;
class HTMLElement;

// Counted references to nodes, so that moving them does not disturb a walk over siblings.
using NodeSnapshot = Zarn::Vector<RefPtr<Node>>;

// The children of `parent` from the first up to, not including, `stop` (all of them when `stop`
// is null or not a child).
void snapshotChildren(const Node* parent, const Node* stop, NodeSnapshot& out);

// The editable root that holds `node`, also when the node lies in a non-editable island inside
// it; null when the node lies in no editable content.
Element* editableRootAround(Node*);

// The outermost element around `node` (itself included) that may not be edited though its
// parent may: a non-editable island inside editable content, null when there is none.
Node* enclosingIsland(Node*);

// A new HTML element of the tag for `document`.
PassRefPtr<HTMLElement> createHTMLElement(Document*, const QualifiedName& tagName);
// The span that editing puts around content it restyles: a plain span element.
PassRefPtr<HTMLElement> createStyleSpanElement(Document*);

} // namespace Tessaron
