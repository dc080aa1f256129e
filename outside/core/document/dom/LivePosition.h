#pragma once
// Stand-in: a boundary point kept up to date as the tree and its text change, as a live range's
// ends are, except that it stays with its node when the node is moved.
// A place kept while the tree changes. Text or children inserted before it move it on, removed
// before it move it back; text removed around it leaves it where the removal began. What is
// inserted at it goes after it, or before it for a place kept downstream (one that belongs with
// what follows it). When its node (or an ancestor) leaves the document the place stays in the
// node, so that a node moved elsewhere takes it along; while the node is out, the place is where
// the node left, kept by the live range's rule (a point in a removed node goes to where the node
// was). A text node cut in two keeps the points of both parts at the cut.
// A place among a node's children is held by the children beside it too: when the node leaves
// the document after its children were taken out of it (a node removed but for its children), the
// place goes with the child that stood next to it, if that child is still in the document: the
// one before it, or for a place kept downstream the one after it (the other when that one is
// gone). A step that copies content rather than moving it carries the places inside it to the
// copy (Document::carryLivePositions).
// Kept places are registered with their node's document, which tells them of every change.

#include "core/document/dom/Position.h"

namespace Tessaron {

class CharacterData;
class ContainerNode;

class LivePosition {
public:
    explicit LivePosition(const Position&, EAffinity = UPSTREAM);
    ~LivePosition();
    LivePosition(const LivePosition&) = delete;
    LivePosition& operator=(const LivePosition&) = delete;

    // Where the place is now: in its own node while that node is in a document (or never left
    // one), else where the node left it.
    Position position() const;

private:
    friend class Document;

    void childInserted(ContainerNode* parent, int index);
    void childWillBeRemoved(ContainerNode* parent, Node* child, int index);
    void textReplaced(CharacterData*, int offset, int count, int length);
    void carry(Node*, int from, int to, Node* target, int shift);
    Position besideTakenChild(const Position& left);

    Position m_place;
    EAffinity m_affinity;
    // Where the place's node last left the document; null until it does.
    Position m_left;
    // Since a child was last put into the place's node: the child last taken out from just
    // before the place, and the first taken out from just after it.
    RefPtr<Node> m_takenBefore;
    RefPtr<Node> m_takenAfter;
};

} // namespace Tessaron
