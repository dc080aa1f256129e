#pragma once
// Stand-in: the range's two ends and cloneContents, only what editing asks of it.
// Range: two boundary points of one document, start before end.

#include "core/document/dom/Position.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class Document;
class DocumentFragment;
class NodeCopies;

class Range : public Zarn::RefCounted<Range>, public Zarn::FastAllocBase {
public:
    // The ends are taken as boundary points (rangeCompliantEquivalent); an end before the start
    // collapses the range to its start.
    static PassRefPtr<Range> create(Document*, const Position& start, const Position& end);

    Document* ownerDocument() const { return m_document.get(); }
    const Position& startPosition() const { return m_start; }
    const Position& endPosition() const { return m_end; }
    bool collapsed() const { return m_start == m_end; }

    // Copies of the nodes between the ends: text cut at the ends, elements that hold an end
    // copied without the children outside the range. Each copy is noted in `copies` when given,
    // the fragment as the copy of the deepest container holding both ends.
    PassRefPtr<DocumentFragment> cloneContents(NodeCopies* copies = nullptr) const;

private:
    Range(Document*, const Position& start, const Position& end);

    RefPtr<Document> m_document;
    Position m_start;
    Position m_end;
};

// From the start of the node's content to its end.
inline PassRefPtr<Range> rangeOfContents(Node* node) {
    return Range::create(node->document(), Position(node, 0),
                         Position(node, static_cast<int>(node->childNodeCount())));
}

} // namespace Tessaron
