#include "core/document/editing/VisibleUnits.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/dom/Range.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/VisibleSelection.h"
#include "core/platform/HTMLNames.h"
#include "platform/text/StringBuilder.h"
#include "zarn/UTF16.h"
#include "zarn/Vector.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

bool isXHTMLElement(const Node* node) {
    return node && node->isElementNode() && node->namespaceURI() == xhtmlNamespaceURI;
}

bool hasLocalName(const Node* node, const QualifiedName& tag) {
    return isXHTMLElement(node) && node->localName() == tag.localName();
}

bool isLineBreak(const Node* node) {
    return hasLocalName(node, brTag);
}

// The first node a walk from `start` meets.
Node* firstNodeFrom(const Position& start) {
    Node* node =
        start.node()->isContainerNode() ? start.node()->childNode(start.offset()) : start.node();
    return node ? node : start.node()->traverseNextSibling();
}

} // namespace

bool unitBetween(const Position& startPlace, const Position& endPlace) {
    // A place inside a br or an element editing does not enter stands for the place beside it
    // (before it at offset 0): the element itself is not between.
    const Position start = rangeCompliantEquivalent(startPlace);
    const Position end = rangeCompliantEquivalent(endPlace);
    if (start.isNull() || end.isNull())
        return false;
    for (Node* node = firstNodeFrom(start);
         node && comparePositions(positionBeforeNode(node), end) < 0;
         node = node->traverseNextNode()) {
        if (node->isTextNode()) {
            int from = node == start.node() ? start.offset() : 0;
            int to = node == end.node() ? end.offset() : node->maxCharacterOffset();
            if (from < to)
                return true;
        } else if (node->isElementNode() &&
                   (!canHaveChildrenForEditing(node) || enclosingIsland(node) == node)) {
            return true;
        }
    }
    return false;
}

namespace {

// Whether an editable region lies inside `node`.
bool holdsEditableContent(const Node* node) {
    for (const Node* n = node->firstChild(); n; n = n->traverseNextNode(node)) {
        if (n->isContentEditable())
            return true;
    }
    return false;
}

Node* enclosingBlockOf(Node* node) {
    while (node && !isBlockElement(node))
        node = node->parentNode();
    return node;
}

// One caret position of the walk and the paragraph it belongs to.
struct CaretStop {
    Position position;
    unsigned paragraph;
};

// The caret positions of a document in order, and where a queried position falls among them.
class CaretMap {
public:
    explicit CaretMap(const Position& query) : m_query(query) {
        Node* node = query.node();
        if (!node || !node->inDocument() || !node->document())
            return;
        HTMLNames::init();
        walk(node->document());
        closeParagraph();
        if (m_reached && m_index < 0 && !m_stops.isEmpty())
            m_index = static_cast<int>(m_stops.size()) - 1;
        keepInEditableRoot(node->rootEditableElement());
    }

    int index() const { return m_index; }
    int size() const { return static_cast<int>(m_stops.size()); }
    const CaretStop& stop(int i) const { return m_stops[i]; }

    int paragraphStart(int i) const {
        while (i > 0 && m_stops[i - 1].paragraph == m_stops[i].paragraph)
            --i;
        return i;
    }
    int paragraphEnd(int i) const {
        while (i + 1 < size() && m_stops[i + 1].paragraph == m_stops[i].paragraph)
            ++i;
        return i;
    }
    // The index of the stop at `position` exactly, or -1.
    int find(const Position& position) const {
        for (int i = 0; i < size(); ++i) {
            if (m_stops[i].position == position)
                return i;
        }
        return -1;
    }

private:
    // A place after the last caret stop of an editable region falls on the first stop after the
    // region; the caret stays inside, on the region's last stop, as editing there must not reach
    // content outside it. The stops of a non-editable island inside the region are the region's
    // own: the first one stands for the place before the island, the last for the place after it.
    void keepInEditableRoot(const Element* root) {
        if (!root || m_index < 0 || root->contains(m_stops[m_index].position.node()))
            return;
        int i = m_index - 1;
        m_index = i >= 0 && root->contains(m_stops[i].position.node()) ? i : -1;
    }

    void reach() { m_reached = true; }
    void push(const Position& position) {
        if (m_reached && m_index < 0)
            m_index = static_cast<int>(m_stops.size());
        m_stops.append(CaretStop{position, m_paragraph});
    }
    // A br or a block boundary: the open paragraph ends; one without units has no stop.
    void closeParagraph() {
        if (!m_hasCharacters || m_island)
            return;
        push(m_afterLastCharacter);
        m_hasCharacters = false;
        ++m_paragraph;
    }
    void emptyParagraphAt(Node* node) {
        push(Position(node, 0));
        ++m_paragraph;
    }

    void walkText(Text* text) {
        const String& data = text->data();
        unsigned length = data.length();
        bool queried = m_query.node() == text;
        for (unsigned i = 0; i < length; ++i) {
            if (queried && m_query.offset() <= static_cast<int>(i))
                reach();
            // No caret inside a surrogate pair.
            if (i && isTrailSurrogate(data[i]) && isLeadSurrogate(data[i - 1]))
                continue;
            push(Position(text, static_cast<int>(i)));
            m_hasCharacters = true;
            unsigned end = i + 1;
            if (end < length && isLeadSurrogate(data[i]) && isTrailSurrogate(data[end]))
                ++end;
            m_afterLastCharacter = Position(text, static_cast<int>(end));
        }
        if (queried)
            reach();
    }

    // An element editing does not enter (an image, a rule, a form control): one unit, with a
    // stop before it and one after it. A rule, a block, is a paragraph of its own.
    void walkAtom(Node* node) {
        bool block = isBlockElement(node);
        if (block)
            closeParagraph();
        bool queried = m_query.node() == node;
        if (queried && m_query.offset() <= 0)
            reach();
        push(Position(node, 0));
        if (queried || (m_query.node() && node->contains(m_query.node())))
            reach();
        m_hasCharacters = true;
        m_afterLastCharacter = Position(node, 1);
        if (block)
            closeParagraph();
    }

    void walk(Node* node) {
        if (node->isTextNode()) {
            walkText(static_cast<Text*>(node));
            return;
        }
        // Inside an island a br is one more unit: the island breaks no paragraph.
        if (node->isElementNode() && (m_island || !isLineBreak(node)) &&
            !canHaveChildrenForEditing(node)) {
            walkAtom(node);
            return;
        }
        bool queried = m_query.node() == node;
        if (isLineBreak(node)) {
            if (queried && m_query.offset() <= 0)
                reach();
            if (m_hasCharacters)
                closeParagraph();
            else
                emptyParagraphAt(node);
            if (queried)
                reach();
            return;
        }
        if (!node->isContainerNode()) {
            if (queried)
                reach();
            return;
        }
        bool block = isBlockElement(node) || node->isDocumentNode();
        if (block)
            closeParagraph();
        // A non-editable island inside editable content is one piece of its paragraph (or a
        // paragraph of its own, as a block): its stops are the root's, but no block or br inside
        // it ends a paragraph. One that holds an editable root of its own is walked as any.
        bool island =
            !m_island && node->isElementNode() && isIsland(node) && !holdsEditableContent(node);
        if (island)
            m_island = node;
        size_t stopsBefore = m_stops.size();
        int index = 0;
        for (Node* child = node->firstChild(); child; child = child->nextSibling(), ++index) {
            if (queried && m_query.offset() <= index)
                reach();
            walk(child);
        }
        if (queried)
            reach();
        if (island)
            m_island = nullptr;
        if (block) {
            closeParagraph();
            if (m_stops.size() == stopsBefore && node->isElementNode() && !m_island)
                emptyParagraphAt(node);
        }
    }

    Position m_query;
    Zarn::Vector<CaretStop> m_stops;
    // The island being walked, if any.
    Node* m_island = nullptr;
    unsigned m_paragraph = 0;
    bool m_hasCharacters = false;
    Position m_afterLastCharacter;
    bool m_reached = false;
    int m_index = -1;
};

VisiblePosition stopAt(const CaretMap& map, int index, EAffinity affinity) {
    if (index < 0 || index >= map.size())
        return VisiblePosition();
    return VisiblePosition(map.stop(index).position, affinity);
}

// Steps one caret position forwards or backwards.
VisiblePosition step(const VisiblePosition& position, int delta, bool stayInEditableContent) {
    CaretMap map(position.deepEquivalent());
    if (map.index() < 0)
        return VisiblePosition();
    int index = map.index();
    VisiblePosition result = stopAt(map, index + delta, position.affinity());
    if (result.isNull() || !stayInEditableContent)
        return result;
    // The stops of an island inside a root are the root's own.
    if (editableRootAround(result.deepEquivalent().node()) !=
        editableRootAround(position.deepEquivalent().node()))
        return VisiblePosition();
    return result;
}

bool isInlineWrapper(const Node* node) {
    return node->isElementNode() && !isBlockElement(node) && node->parentNode() &&
           !node->parentNode()->isDocumentNode() && node->rootEditableElement() != node &&
           node->isContentEditable() == node->parentNode()->isContentEditable();
}

// Climbs out of the nodes the position starts (or ends), keeping the same place in the tree.
Position climb(const Position& position, bool atEnd) {
    if (position.isNull())
        return position;
    Position current = rangeCompliantEquivalent(position);
    while (true) {
        Node* node = current.node();
        int limit = node->isCharacterDataNode() ? node->maxCharacterOffset()
                                                : static_cast<int>(node->childNodeCount());
        bool atEdge = atEnd ? current.offset() >= limit : current.offset() <= 0;
        bool climbable =
            node->isCharacterDataNode() ? node->parentNode() != nullptr : isInlineWrapper(node);
        if (!atEdge || !climbable)
            return current;
        ContainerNode* parent = node->parentNode();
        current = Position(parent, static_cast<int>(node->nodeIndex()) + (atEnd ? 1 : 0));
    }
}

} // namespace

bool isBlockElement(const Node* node) {
    if (!isXHTMLElement(node))
        return false;
    HTMLNames::init();
    static const QualifiedName* const blocks[] = {
        &addressTag, &blockquoteTag, &bodyTag,  &captionTag,  &centerTag, &ddTag,    &dirTag,
        &divTag,     &dlTag,         &dtTag,    &fieldsetTag, &formTag,   &h1Tag,    &h2Tag,
        &h3Tag,      &h4Tag,         &h5Tag,    &h6Tag,       &hrTag,     &htmlTag,  &liTag,
        &menuTag,    &olTag,         &pTag,     &preTag,      &tableTag,  &tbodyTag, &tdTag,
        &tfootTag,   &thTag,         &theadTag, &trTag,       &ulTag,
    };
    const AtomicString& name = node->localName();
    for (const QualifiedName* tag : blocks) {
        if (tag->localName() == name)
            return true;
    }
    return false;
}

bool validBlockTag(const String& name) {
    static const char* const tags[] = {"address", "blockquote", "dd", "div", "dl", "dt",
                                       "h1",      "h2",         "h3", "h4",  "h5", "h6",
                                       "li",      "ol",         "p",  "pre", "ul"};
    for (const char* tag : tags) {
        if (name == tag)
            return true;
    }
    return false;
}

bool canHaveChildrenForEditing(const Node* node) {
    if (!node || !node->isContainerNode())
        return false;
    if (!isXHTMLElement(node))
        return true;
    HTMLNames::init();
    static const QualifiedName* const leaves[] = {
        &brTag,     &hrTag,     &imgTag,   &buttonTag, &inputTag,  &textareaTag,
        &objectTag, &iframeTag, &embedTag, &appletTag, &selectTag,
    };
    for (const QualifiedName* tag : leaves) {
        if (tag->localName() == node->localName())
            return false;
    }
    return true;
}

VisiblePosition canonicalPosition(const Position& position) {
    CaretMap map(position);
    return stopAt(map, map.index(), DOWNSTREAM);
}

VisiblePosition caretStopAt(const Position& place) {
    VisiblePosition stop = canonicalPosition(place);
    if (stop.isNull())
        return stop;
    const Position& deep = stop.deepEquivalent();
    // A stop at a line break is the empty line the break closes: the break is the stop's own,
    // no content between the stop and a place after it.
    const Position from = isLineBreak(deep.node()) ? positionAfterNode(deep.node()) : deep;
    if (comparePositions(place, deep) > 0 && unitBetween(from, place))
        return VisiblePosition();
    // A stop of an island stands for the place beside it, which stays put while the island is
    // copied or moved: after it at its end, before it otherwise.
    Node* island = enclosingIsland(deep.node());
    if (!island)
        return stop;
    bool atEnd = !unitBetween(rangeCompliantEquivalent(deep),
                              Position(island, static_cast<int>(island->childNodeCount())));
    return VisiblePosition(atEnd ? positionAfterNode(island) : positionBeforeNode(island),
                           stop.affinity());
}

VisiblePosition startOfParagraph(const VisiblePosition& position) {
    CaretMap map(position.deepEquivalent());
    if (map.index() < 0)
        return VisiblePosition();
    return stopAt(map, map.paragraphStart(map.index()), position.affinity());
}

VisiblePosition endOfParagraph(const VisiblePosition& position) {
    CaretMap map(position.deepEquivalent());
    if (map.index() < 0)
        return VisiblePosition();
    return stopAt(map, map.paragraphEnd(map.index()), position.affinity());
}

bool isStartOfParagraph(const VisiblePosition& position) {
    CaretMap map(position.deepEquivalent());
    return map.index() >= 0 && map.paragraphStart(map.index()) == map.index() &&
           map.stop(map.index()).position == position.deepEquivalent();
}

bool isEndOfParagraph(const VisiblePosition& position) {
    CaretMap map(position.deepEquivalent());
    return map.index() >= 0 && map.paragraphEnd(map.index()) == map.index() &&
           map.stop(map.index()).position == position.deepEquivalent();
}

VisiblePosition firstPositionInNode(Node* node) {
    if (!node)
        return VisiblePosition();
    CaretMap map(Position(node, 0));
    for (int i = 0; i < map.size(); ++i) {
        if (node->contains(map.stop(i).position.node()))
            return stopAt(map, i, DOWNSTREAM);
    }
    return VisiblePosition();
}

VisiblePosition lastPositionInNode(Node* node) {
    if (!node)
        return VisiblePosition();
    CaretMap map(Position(node, 0));
    for (int i = map.size(); i > 0; --i) {
        if (node->contains(map.stop(i - 1).position.node()))
            return stopAt(map, i - 1, DOWNSTREAM);
    }
    return VisiblePosition();
}

VisiblePosition startOfBlock(const VisiblePosition& position) {
    return firstPositionInNode(enclosingBlockFlowElement(position));
}

VisiblePosition endOfBlock(const VisiblePosition& position) {
    return lastPositionInNode(enclosingBlockFlowElement(position));
}

Element* enclosingBlockFlowElement(const VisiblePosition& position) {
    for (Node* node = position.deepEquivalent().node(); node; node = node->parentNode()) {
        if (isBlockElement(node))
            return static_cast<Element*>(node);
    }
    return nullptr;
}

bool lineBreakExistsAtVisiblePosition(const VisiblePosition& position) {
    VisiblePosition caret = canonicalPosition(position.deepEquivalent());
    return isLineBreak(caret.deepEquivalent().node());
}

VisiblePosition VisiblePosition::next(bool stayInEditableContent) const {
    return step(*this, 1, stayInEditableContent);
}

VisiblePosition VisiblePosition::previous(bool stayInEditableContent) const {
    return step(*this, -1, stayInEditableContent);
}

VisiblePosition advanceCaret(const VisiblePosition& from, int count) {
    CaretMap map(from.deepEquivalent());
    if (map.index() < 0)
        return VisiblePosition();
    int index = map.index() + (count > 0 ? count : 0);
    if (index >= map.size())
        index = map.size() - 1;
    return stopAt(map, index, from.affinity());
}

int caretDistance(const VisiblePosition& from, const VisiblePosition& to) {
    CaretMap map(from.deepEquivalent());
    if (map.index() < 0)
        return -1;
    VisiblePosition target = canonicalPosition(to.deepEquivalent());
    int index = map.find(target.deepEquivalent());
    return index < map.index() ? -1 : index - map.index();
}

Element* VisibleSelection::rootEditableElement() const {
    return m_start.node() ? m_start.node()->rootEditableElement() : nullptr;
}

PassRefPtr<Range> VisibleSelection::toNormalizedRange() const {
    if (isNone() || !m_start.node()->document())
        return nullptr;
    return Range::create(m_start.node()->document(), m_start, m_end);
}

Position Position::upstream() const {
    return climb(*this, false);
}

Position Position::downstream() const {
    return climb(*this, true);
}

Position rangeCompliantEquivalent(const Position& position) {
    Node* node = position.node();
    if (!node)
        return Position();
    int offset = position.offset() < 0 ? 0 : position.offset();
    if (node->isCharacterDataNode()) {
        int length = node->maxCharacterOffset();
        return Position(node, offset > length ? length : offset);
    }
    if (!canHaveChildrenForEditing(node) && node->parentNode())
        return Position(node->parentNode(),
                        static_cast<int>(node->nodeIndex()) + (offset > 0 ? 1 : 0));
    int count = static_cast<int>(node->childNodeCount());
    return Position(node, offset > count ? count : offset);
}

Position positionBeforeNode(Node* node) {
    if (!node || !node->parentNode())
        return Position();
    return Position(node->parentNode(), static_cast<int>(node->nodeIndex()));
}

Position positionAfterNode(Node* node) {
    if (!node || !node->parentNode())
        return Position();
    return Position(node->parentNode(), static_cast<int>(node->nodeIndex()) + 1);
}

namespace {

// The ancestor of `node` (itself included) whose parent is `ancestor`.
Node* childOfAncestorHolding(Node* ancestor, Node* node) {
    while (node && node->parentNode() != ancestor)
        node = node->parentNode();
    return node;
}

int compareOffsets(int a, int b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

int comparePositions(const Position& a, const Position& b) {
    Node* nodeA = a.node();
    Node* nodeB = b.node();
    if (!nodeA || !nodeB)
        return 0;
    if (nodeA == nodeB)
        return compareOffsets(a.offset(), b.offset());
    if (nodeA->contains(nodeB)) {
        Node* child = childOfAncestorHolding(nodeA, nodeB);
        return a.offset() <= static_cast<int>(child->nodeIndex()) ? -1 : 1;
    }
    if (nodeB->contains(nodeA)) {
        Node* child = childOfAncestorHolding(nodeB, nodeA);
        return b.offset() <= static_cast<int>(child->nodeIndex()) ? 1 : -1;
    }
    Node* common = nodeA->parentNode();
    while (common && !common->contains(nodeB))
        common = common->parentNode();
    if (!common)
        return 0;
    Node* childA = childOfAncestorHolding(common, nodeA);
    Node* childB = childOfAncestorHolding(common, nodeB);
    return compareOffsets(static_cast<int>(childA->nodeIndex()),
                          static_cast<int>(childB->nodeIndex()));
}

namespace {

// A block that holds no character, br or block: a paragraph of its own, one empty line.
bool isEmptyLine(Node* node) {
    if (!isBlockElement(node))
        return false;
    for (Node* n = node->firstChild(); n; n = n->traverseNextNode(node)) {
        if (isLineBreak(n) || isBlockElement(n) || (n->isTextNode() && n->maxCharacterOffset() > 0))
            return false;
    }
    return true;
}

// The block of the caret stop that a place stands for (of the place itself when it has none).
Node* blockOfPlace(const Position& place) {
    VisiblePosition stop = canonicalPosition(place);
    return enclosingBlockOf(stop.isNull() ? place.node() : stop.deepEquivalent().node());
}

// The block of the caret stop at or after a place; null when the place has none (after the last
// stop of its root, it stands for that stop, which lies before it).
Node* blockFollowing(const Position& place) {
    VisiblePosition stop = canonicalPosition(place);
    if (stop.isNull() || comparePositions(stop.deepEquivalent(), place) < 0)
        return nullptr;
    return enclosingBlockOf(stop.deepEquivalent().node());
}

} // namespace

String plainText(const Range* range) {
    if (!range || range->collapsed())
        return String();
    const Position& start = range->startPosition();
    const Position& end = range->endPosition();
    StringBuilder builder;
    // A line feed for every paragraph break the range crosses: at each br and empty block, and
    // where the text goes on in another block than the one before it, unless a br has just ended
    // the line. The range's ends count as the first and last places of the walk, so a range from
    // a paragraph's end, or to a later paragraph's start, crosses the break there too.
    Node* lastBlock = blockOfPlace(start);
    bool afterBreak = false;
    auto continueIn = [&](Node* block) {
        if (block != lastBlock && !afterBreak)
            builder.append('\n');
        lastBlock = block;
    };
    for (Node* node = firstNodeFrom(start);
         node && comparePositions(positionBeforeNode(node), end) < 0;
         node = node->traverseNextNode()) {
        // An empty block that the range reaches but does not hold is its end's paragraph.
        if (isLineBreak(node) ||
            (isEmptyLine(node) && comparePositions(positionAfterNode(node), end) <= 0)) {
            continueIn(enclosingBlockOf(node));
            builder.append('\n');
            afterBreak = true;
            continue;
        }
        if (!node->isTextNode())
            continue;
        const String& data = static_cast<Text*>(node)->data();
        unsigned from = node == start.node() ? start.offset() : 0;
        unsigned to = node == end.node() ? end.offset() : data.length();
        if (from >= to)
            continue;
        continueIn(enclosingBlockOf(node));
        builder.append(data.substring(from, to - from));
        afterBreak = false;
    }
    if (Node* block = blockFollowing(end))
        continueIn(block);
    return builder.toString();
}

} // namespace Tessaron
