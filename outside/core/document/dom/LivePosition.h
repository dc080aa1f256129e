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

    Position m_place;
    EAffinity m_affinity;
    // Where the place's node last left the document; null until it does.
    Position m_left;
};

} // namespace Tessaron
