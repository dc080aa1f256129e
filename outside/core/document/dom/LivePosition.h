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
// A step that moves content by copying it (and removing the original) has the kept places inside
// the original follow into the copy (Document::carryLivePositionsIntoCopies); until the copy is
// in the document such a place is where the original was.
// Kept places are registered with their node's document, which tells them of every change.

#include "core/document/dom/Position.h"
#include "zarn/Vector.h"

namespace Tessaron {

class CharacterData;
class ContainerNode;

// The copies a step made of nodes whose content it moves, each original with its copy, and the
// places of each original that the copied part holds. A whole copy holds copies of all below
// the node, and every place in it. A part copy of character data holds its characters
// [from, to) and the places from..to; a part copy of a container (a copy of some of its
// children, each added on its own, or the fragment that holds them) holds the places from..to
// among its children.
class NodeCopies {
public:
    void addWhole(Node* original, Node* copy);
    void addPart(Node* original, Node* copy, int from, int to);

    // The copy of `node` (also one below a whole copy); null when none was made. `from` and `to`
    // give the places the copy holds, `whole` whether it is a whole copy.
    Node* copyOf(Node* node, int& from, int& to, bool& whole) const;
    bool isEmpty() const { return m_copies.isEmpty(); }

private:
    struct Copy {
        RefPtr<Node> original;
        RefPtr<Node> copy;
        int from;
        int to;
        bool whole;
    };
    Zarn::Vector<Copy> m_copies;
};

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
    // Goes into the copies when a copy holds the place: into the copy of its node, or, among the
    // children of a part copy, beside the copy of the child after it (for a place kept
    // downstream) or of the one before it.
    void followCopies(const NodeCopies&);

    // Whether the place is beside its node rather than in it: a place among the children of a
    // container that was not copied whole goes with the copy of a child next to it.
    enum class Beside : unsigned char { None, Before, After };

    Position m_place;
    EAffinity m_affinity;
    Beside m_beside = Beside::None;
    // Where the place's node last left the document; null until it does.
    Position m_left;
};

} // namespace Tessaron
