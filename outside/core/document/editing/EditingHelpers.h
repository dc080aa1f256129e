#pragma once
// Stand-in: the small helpers the editing commands share: element makers, child snapshots, the
// editable root of a node or a range, the non-editable island around a node, and the node and
// range tests the editing base's steps have in common.

#include "core/document/dom/Element.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Document;
class HTMLElement;
class Position;

// Counted references to nodes, so that moving them does not disturb a walk over siblings.
using NodeSnapshot = Zarn::Vector<RefPtr<Node>>;

// The children of `parent` from the first up to, not including, `stop` (all of them when `stop`
// is null or not a child).
void snapshotChildren(const Node* parent, const Node* stop, NodeSnapshot& out);

// The editable root that holds `node`, also when the node lies in a non-editable island inside
// it; null when the node lies in no editable content.
Element* editableRootAround(Node*);

// Whether `node` is an island: content the user may not edit inside content he may.
bool isIsland(const Node*);

// The outermost element around `node` (itself included) that may not be edited though its
// parent may: a non-editable island inside editable content, null when there is none.
Node* enclosingIsland(Node*);

// The editable root a range [start, end] keeps to: the one around its start, else the one
// around its end; null when no root holds either end.
Element* editableRootOfRange(const Position& start, const Position& end);

// A new HTML element of the tag for `document`.
PassRefPtr<HTMLElement> createHTMLElement(Document*, const QualifiedName& tagName);
// The span that editing puts around content it restyles: a plain span element.
PassRefPtr<HTMLElement> createStyleSpanElement(Document*);

// Whether `node` is an HTML element of the tag.
bool isXHTMLTag(const Node*, const QualifiedName& tag);
// Whether text with characters, a br or another element editing does not enter lies below `node`.
bool holdsContent(const Node*);
// The first node a walk over a range that starts at `start` meets.
Node* firstNodeAt(const Position& start);
// The part [from, to) of a character-data node inside [start, end].
void selectedPart(const Node*, const Position& start, const Position& end, unsigned& from,
                  unsigned& to);
// Whether the range [start, end] holds the whole node.
bool fullyInside(Node*, const Position& start, const Position& end);
// Whether the node's parent lies in editable content.
bool isEditableChild(const Node*);
// Whether the user may edit the link: it and its parent lie in editable content.
bool isEditableLink(const Element*);
// The place just outside the island that holds `position` (the position itself in none).
Position outsideIsland(const Position&);
// Whether the node is a link: an a element with an href.
bool isLinkElement(const Node*);
// Whether the element only says how its text looks (a presentational tag or a styled inline).
bool isFormattingElement(const Node*);
// Whether the editable inline element gives its content a look (formatting or a link).
bool givesLook(const Node*);
// Whether the element is a paragraph's own block (p, a heading, pre): one that holds inline
// content only, so no block belongs inside it.
bool isParagraphElement(const Node*);
// Whether `node` is an editable element inside editable content (not the editable root) that
// may hold inline content only: an inline element or a paragraph's own block.
bool holdsOnlyInline(const Node*);

} // namespace Tessaron
