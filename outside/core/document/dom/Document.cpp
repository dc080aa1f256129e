/*
 * Roots a node tree and keeps the state that has to follow its changes. Tree and text changes
 * enter through inline methods of the header, which call the update functions here only while some
 * live list or kept position is registered. The id map is repaired lazily: removal only drops an
 * entry, and the next lookup walks the tree for a successor. Two counts govern lifetime, and
 * either removedLastRef() or selfOnlyDeref() may be the one that deletes the object. Helpers such
 * as the loader, arena and style selector are built on first request and owned from then on.
 */
#include "core/document/dom/Document.h"

#include "core/document/css/CSSStyleSelector.h"
#include "core/document/rendering/AXObjectCache.h"
#include "core/document/rendering/RenderArena.h"
#include "core/document/rendering/RenderView.h"

#include "core/cache/DocLoader.h"
#include "core/document/dom/CharacterData.h"
#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/Element.h"
#include "core/document/dom/Event.h"
#include "core/document/dom/LivePosition.h"
#include "core/document/html/HTMLElementFactory.h"
#include "core/platform/EventNames.h"
#include "core/platform/HTMLNames.h"
#include "core/recorders/PageCallRecorder.h"
#include "document/dom/CollectionCache.h"
#include "document/dom/DynamicNodeList.h"
#include "platform/text/TextResourceDecoder.h"
#include "zarn/ASCIICType.h"
#include "zarn/Assertions.h"

#include <algorithm>
#include <cstdint>

namespace Tessaron {

// The base is built without a document and m_document is then pointed at this object, so the root
// is its own document internally, while ownerDocument() still answers null.
Document::Document(bool isHTML) : ContainerNode(nullptr, CreateDocument), m_isHTML(isHTML) {
    m_document = this;
    HTMLNames::init();
    // The root counts as in the document from the start, because insertion tells the document
    // about a new child only when the parent is in one.
    setInDocument(true);
}

// Event types without a bit change nothing. Bits are only ever added, so a set bit means that a
// listener was registered at some time, not that one is still there.
void Document::addListenerTypeIfNeeded(const AtomicString& eventType) {
    const EventNames& names = eventNames();
    if (eventType == names.animationEndEvent())
        addListenerType(ANIMATIONEND_LISTENER);
    else if (eventType == names.animationStartEvent())
        addListenerType(ANIMATIONSTART_LISTENER);
    else if (eventType == names.animationIterationEvent())
        addListenerType(ANIMATIONITERATION_LISTENER);
    else if (eventType == names.transitionEndEvent())
        addListenerType(TRANSITIONEND_LISTENER);
}

CSSStyleSelector* Document::styleSelector() {
    if (!m_styleSelector)
        m_styleSelector = Zarn::adoptPtr(new CSSStyleSelector);
    return m_styleSelector.get();
}

unsigned Document::s_styleUpdatesForAllDocuments = 0;

void Document::setDecoder(PassRefPtr<TextResourceDecoder> decoder) {
    m_decoder = decoder;
}

Document::~Document() {
    // Only deleted once no node of it exists, so there is no child left to take out.
    ASSERT(!firstChild());
    // The maps hold plain pointers to records made with new in nameCollectionInfo(), so the
    // records have to be freed by hand.
    for (auto& map : m_nameCollectionInfo) {
        for (auto& entry : map)
            delete entry.second;
    }
}

DocLoader* Document::docLoader() {
    if (!m_docLoader)
        m_docLoader.set(new DocLoader(this));
    return m_docLoader.get();
}

// The set is walked in place, so a list must not register or unregister itself from within
// invalidateCache().
void Document::invalidateDynamicNodeLists() {
    for (DynamicNodeList* list : m_dynamicNodeLists)
        list->invalidateCache();
}

void Document::updateLivePositionsForInsertion(ContainerNode* parent, Node* child) {
    // The child is already linked here, so this is its place in the new list: a child put between
    // the first two gets 1.
    int index = static_cast<int>(child->nodeIndex());
    for (LivePosition* position : m_livePositions)
        position->childInserted(parent, index);
}

void Document::updateLivePositionsForRemoval(ContainerNode* parent, Node* child) {
    // This has to run while the child is still linked; once unlinked, its former index could no
    // longer be worked out.
    int index = static_cast<int>(child->nodeIndex());
    for (LivePosition* position : m_livePositions)
        position->childWillBeRemoved(parent, child, index);
}

void Document::updateLivePositionsForText(CharacterData* text, unsigned offset, unsigned count,
                                          unsigned length) {
    for (LivePosition* position : m_livePositions)
        position->textReplaced(text, static_cast<int>(offset), static_cast<int>(count),
                               static_cast<int>(length));
}

void Document::carryLivePositionsIntoCopies(const NodeCopies& copies) {
    if (copies.isEmpty())
        return;
    for (LivePosition* position : m_livePositions)
        position->followCopies(copies);
}

// Type 10 uses map 0 and type 11 uses map 1. The record is a separate heap object, so the pointer
// handed out stays good when the map grows; the document keeps ownership and callers must not
// delete it.
CollectionCache* Document::nameCollectionInfo(int type, const AtomicString& name) {
    // A null name names nothing: its collection keeps a record of its own.
    if ((type != 10 && type != 11) || name.isNull())
        return nullptr;
    auto& map = m_nameCollectionInfo[type - 10];
    // One lookup serves both cases: an existing entry comes back unchanged, a new one comes back
    // holding null, which is the sign to create the record.
    auto result = map.add(name.string(), nullptr);
    if (!result.first->second)
        result.first->second = new CollectionCache;
    return result.first->second;
}

void Document::removedLastRef() {
    if (!m_selfOnlyRefCount) {
        delete this;
        return;
    }
    // Nodes of this document still exist: the tree goes now, the document with the last node.
    // The extra count keeps it through the teardown of its children.
    selfOnlyRef();
    // A focused node held here would keep its own count on the document, and the two would keep
    // each other alive for good.
    m_focusedNode = nullptr;
    removeAllChildren();
    // This may delete the object, so nothing may follow it. With one child nobody else holds, the
    // self-only count goes from 1 to 2 with the guard, to 1 when the child dies, and to 0 here,
    // which deletes the document. If outside code still holds a node, that node's later release
    // does it.
    selfOnlyDeref();
}

// Both counts must be used up: a document that has lost its last node but is still referenced
// lives on, and removedLastRef() deletes it later.
void Document::selfOnlyDeref() {
    ASSERT(m_selfOnlyRefCount > 0);
    if (!--m_selfOnlyRefCount && refCount() <= 0)
        delete this;
}

String Document::nodeName() const {
    return "#document";
}

PassRefPtr<Node> Document::cloneNode(bool) {
    // Documents are not cloned.
    return nullptr;
}

bool Document::childTypeAllowed(NodeType type) {
    switch (type) {
    case ELEMENT_NODE:
    case PROCESSING_INSTRUCTION_NODE:
    case COMMENT_NODE:
    case DOCUMENT_TYPE_NODE:
        return true;
    default:
        return false;
    }
}

// An element already in this document does not block itself, so the root element can be moved
// among its siblings. The element being replaced is passed over as well.
bool Document::childAllowed(Node* newChild) {
    if (!childTypeAllowed(newChild->nodeType()))
        return false;
    if (!newChild->isElementNode())
        return true;
    for (Node* child = firstChild(); child; child = child->nextSibling()) {
        if (child->isElementNode() && child != newChild && child != m_childBeingReplaced)
            return false;
    }
    return true;
}

// Tells childAllowed() which child is leaving. With root element A, replacing A by B passes
// because A is skipped in the search for a second element; a plain append of B would be refused.
bool Document::replaceChild(PassRefPtr<Node> newChild, Node* oldChild, ExceptionCode& ec,
                            bool shouldLazyAttach) {
    Node* saved = m_childBeingReplaced;
    // Only a real child of this document makes room; a null or foreign oldChild leaves the
    // one-element rule at full strength.
    m_childBeingReplaced = oldChild && oldChild->parentNode() == this ? oldChild : nullptr;
    bool replaced = ContainerNode::replaceChild(newChild, oldChild, ec, shouldLazyAttach);
    // The former value returns on success and failure alike, so a nested call does not disturb an
    // outer one and no later insertion finds the rule relaxed.
    m_childBeingReplaced = saved;
    return replaced;
}

void Document::copyMarkers(Node* source, unsigned startOffset, int length, Node* destination,
                           int delta, DocumentMarker::MarkerType markerType) {
    if (!source || !destination || length <= 0 || !source->isTextNode() ||
        !destination->isTextNode())
        return;
    // The sums are done in 64 bits, since a large offset plus the length, or a negative delta,
    // would wrap around in 32 bits.
    const int64_t end = static_cast<int64_t>(startOffset) + length;
    Text* target = static_cast<Text*>(destination);
    // A copy of the list: source and destination may be the same node.
    Zarn::Vector<DocumentMarker> markers = static_cast<Text*>(source)->markers();
    for (const DocumentMarker& marker : markers) {
        if (markerType != DocumentMarker::AllMarkers && marker.type != markerType)
            continue;
        // With startOffset 5, length 10 and delta -5, a marker over 3 to 8 is cut to 5 to 8 and
        // lands on 0 to 3.
        int64_t from = std::max<int64_t>(marker.startOffset, startOffset) + delta;
        int64_t to = std::min<int64_t>(marker.endOffset, end) + delta;
        from = std::max<int64_t>(from, 0);
        // A marker outside the run ends up with its start at or past its end: 0 to 4 against a run
        // from 5 gives 5 to 4 before the shift, and is dropped. One whose end no longer fits an
        // unsigned offset is dropped too, not shortened.
        if (from >= to || to > UINT32_MAX)
            continue;
        target->addMarker({marker.type, static_cast<unsigned>(from), static_cast<unsigned>(to)});
    }
}

ScriptExecutionContext* Document::scriptExecutionContext() const {
    return const_cast<Document*>(this);
}

// The outputs are written only on success, and ec only on failure, so a caller should go by the
// return value.
bool Document::parseQualifiedName(const String& qualifiedName, String& prefix, String& localName,
                                  ExceptionCode& ec) {
    if (!isValidName(qualifiedName)) {
        ec = INVALID_CHARACTER_ERR;
        return false;
    }
    int colon = qualifiedName.find(':');
    if (colon < 0) {
        prefix = String();
        localName = qualifiedName;
        return true;
    }
    unsigned at = static_cast<unsigned>(colon);
    // Refuses ":b" (colon at 0), "a:" (nothing after the colon) and "a:b:c" (a second colon).
    if (!at || at + 1 == qualifiedName.length() || qualifiedName.find(':', colon + 1) >= 0) {
        ec = NAMESPACE_ERR;
        return false;
    }
    String head = qualifiedName.left(at);
    String tail = qualifiedName.substring(at + 1);
    // The part after the colon needs its own check: "a:1b" is valid as a whole, but "1b" may not
    // start a name. The prefix needs none, as it begins with the unit already checked.
    if (!isValidName(tail)) {
        ec = NAMESPACE_ERR;
        return false;
    }
    prefix = head;
    localName = tail;
    return true;
}

bool Document::isValidName(const String& name) {
    unsigned length = name.length();
    if (!length)
        return false;
    const UChar* units = name.characters();
    // The test works on single UTF-16 units, so both halves of a surrogate pair pass as units
    // above 0x7F.
    auto isStart = [](UChar c) { return isASCIIAlpha(c) || c == '_' || c == ':' || c > 0x7F; };
    if (!isStart(units[0]))
        return false;
    for (unsigned i = 1; i < length; ++i) {
        UChar c = units[i];
        if (!isStart(c) && !isASCIIDigit(c) && c != '-' && c != '.')
            return false;
    }
    return true;
}

PassRefPtr<Element> Document::createElement(const QualifiedName& name, bool createdByParser) {
    if (name.namespaceURI() == HTMLNames::xhtmlNamespaceURI)
        return HTMLElementFactory::createHTMLElement(name, this, createdByParser);
    return Element::create(name, this);
}

// The name is not split at a colon: "a:b" becomes the whole local name, with a null prefix. In an
// HTML document "DIV" becomes "div" in the XHTML namespace, and so goes on to the HTML element
// factory.
PassRefPtr<Element> Document::createElement(const String& tagName, ExceptionCode& ec) {
    ec = 0;
    if (!isValidName(tagName)) {
        ec = INVALID_CHARACTER_ERR;
        return nullptr;
    }
    if (isHTMLDocument()) {
        return createElement(
            QualifiedName(nullAtom, AtomicString(tagName.lower()), HTMLNames::xhtmlNamespaceURI));
    }
    return createElement(QualifiedName(nullAtom, AtomicString(tagName), nullAtom));
}

PassRefPtr<Text> Document::createTextNode(const String& data) {
    return Text::create(this, data);
}

PassRefPtr<CDATASection> Document::createCDATASection(const String& data) {
    return CDATASection::create(this, data);
}

PassRefPtr<Comment> Document::createComment(const String& data) {
    return Comment::create(this, data);
}

PassRefPtr<DocumentFragment> Document::createDocumentFragment() {
    return DocumentFragment::create(this);
}

Element* Document::documentElement() const {
    for (Node* n = firstChild(); n; n = n->nextSibling()) {
        if (n->isElementNode())
            return static_cast<Element*>(n);
    }
    return nullptr;
}

// The first element registered takes the map entry and each further one adds to the count. Three
// elements with one id give one entry and a count of 2.
void Document::addElementById(const AtomicString& id, Element* element) {
    const String& key = id.string();
    if (!m_elementsById.contains(key))
        m_elementsById.set(key, element);
    else
        m_duplicateIds.add(key);
}

// Must be called with the id the element was registered under. Removing the mapped element leaves
// the count as it is, and getElementById() picks a successor later; removing another one lowers
// the count by one.
void Document::removeElementById(const AtomicString& id, Element* element) {
    const String& key = id.string();
    if (m_elementsById.get(key) == element)
        m_elementsById.remove(key);
    else
        m_duplicateIds.remove(key);
}

Element* Document::getElementById(const AtomicString& id) const {
    if (id.isEmpty())
        return nullptr;
    const String& key = id.string();
    if (Element* element = m_elementsById.get(key))
        return element;
    if (!m_duplicateIds.contains(key))
        return nullptr;
    // More than one element bore the id and the first of them left: find the next in order.
    for (Node* n = traverseNextNode(); n; n = n->traverseNextNode()) {
        if (!n->isElementNode())
            continue;
        Element* element = static_cast<Element*>(n);
        if (element->getIDAttribute() == id) {
            // The element found was one of those counted, so it gives up its count as it takes the
            // map entry. A count of 2 becomes 1, and the next lookup needs no walk.
            m_duplicateIds.remove(key);
            m_elementsById.set(key, element);
            return element;
        }
    }
    // No element in the tree bears the id, so the leftover count is cleared; otherwise every later
    // lookup would repeat the full walk.
    m_duplicateIds.removeAll(key);
    return nullptr;
}

// The default symbol is the backslash itself, so the text passes through unchanged unless another
// one was set.
String Document::displayStringModifiedByEncoding(const String& text) const {
    if (m_backslashAsCurrencySymbol == '\\')
        return text;
    String shown = text;
    return shown.replace('\\', m_backslashAsCurrencySymbol);
}

void Document::documentWillBecomeInactive() {
    pageCallRecorder().record("Document::documentWillBecomeInactive", this);
}

void Document::setInPageCache(bool inPageCache) {
    pageCallRecorder().record("Document::setInPageCache", this, inPageCache);
    m_inPageCache = inPageCache;
}

// The listener type bits stay set, since they also speak for listeners on other nodes of the
// document.
void Document::removeAllEventListeners() {
    pageCallRecorder().record("Document::removeAllEventListeners", this);
    m_listeners.clear();
}

bool Document::setFocusedNode(PassRefPtr<Node> node) {
    m_focusedNode = node;
    // The value is read back from the member, because the assignment may have taken the reference
    // out of the argument.
    pageCallRecorder().record("Document::setFocusedNode", this,
                              reinterpret_cast<uintptr_t>(m_focusedNode.get()));
    return true;
}

// The start node itself is never the answer. The search does not wrap around: past the last node
// it gives null.
Node* Document::nextFocusableNode(Node* start, KeyboardEvent* event) {
    for (Node* node = start ? start->traverseNextNode() : firstChild(); node;
         node = node->traverseNextNode()) {
        if (node->isKeyboardFocusable(event))
            return node;
    }
    return nullptr;
}

Node* Document::previousFocusableNode(Node* start, KeyboardEvent* event) {
    // Going backwards leads up to the ancestors and in the end to the document, which must not be
    // offered as a focus target, so the walk stops there.
    for (Node* node = start ? start->traversePreviousNode() : lastDescendant();
         node && node != this; node = node->traversePreviousNode()) {
        if (node->isKeyboardFocusable(event))
            return node;
    }
    return nullptr;
}

void Document::dispatchWindowEvent(const AtomicString& eventType, bool, bool) {
    // Atomic strings of equal text share one body, so the recorded pointer identifies the event
    // type.
    pageCallRecorder().record("Document::dispatchWindowEvent", this,
                              reinterpret_cast<uintptr_t>(eventType.impl()));
}

void Document::detach() {
    // Recorded ahead of the base call, so this entry precedes whatever detaching the children may
    // record.
    pageCallRecorder().record("Document::detach", this);
    ContainerNode::detach();
}

} // namespace Tessaron

namespace Tessaron {

RenderArena* Document::renderArena() {
    if (!m_renderArena)
        m_renderArena.set(new RenderArena);
    return m_renderArena.get();
}

RenderView* Document::renderView() const {
    RenderObject* root = renderer();
    // The type is confirmed before the cast, so a missing renderer or one of another kind gives
    // null.
    return root && root->isRenderView() ? static_cast<RenderView*>(root) : nullptr;
}

AXObjectCache* Document::axObjectCache() {
    if (!m_axObjectCache)
        m_axObjectCache.set(new AXObjectCache);
    return m_axObjectCache.get();
}

KURL Document::completeURL(const String& url) const {
    // Only a null text ends here; an empty one is still completed against the document's address.
    if (url.isNull())
        return KURL();
    return KURL(m_url, url);
}

DocumentMarker* Document::markerContainingPoint(const IntPoint& point,
                                                DocumentMarker::MarkerType type) {
    // Bound by reference, since the address of the stored marker is returned. It points into the
    // vector, so it must not be kept across addRenderedMarker(), which may move the elements.
    // Where rectangles overlap, the marker added first wins.
    for (auto& [rect, marker] : m_renderedMarkers) {
        if (marker.type == type && rect.contains(point.x(), point.y()))
            return &marker;
    }
    return nullptr;
}

void Document::addRenderedMarker(const IntRect& rect, const DocumentMarker& marker) {
    m_renderedMarkers.append(std::make_pair(rect, marker));
}

} // namespace Tessaron
