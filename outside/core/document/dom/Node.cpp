/*
 * Gives DOM nodes their shared behaviour: event listeners and dispatch, walks over the parent and
 * sibling links, editability, style-change marks, and the defaults that subclasses override. An
 * event is sent along a path of ancestors gathered first, passing through each node's own listener
 * list and then through the default handlers. Tree changes are refused here, as the base has no
 * child list to change; the links are only read. Each node other than a document takes a self-only
 * count on its document at construction and gives it back at destruction. Listener types, style
 * requests and subtree events are reported to that document.
 */
#include "core/document/dom/Node.h"

#include "core/document/rendering/RenderBox.h"
#include "core/document/rendering/RenderObject.h"
#include "core/document/style/RenderStyle.h"

#include "core/document/dom/ContainerNode.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/dom/Event.h"
#include "core/platform/HTMLNames.h"
#include "core/platform/KURL.h"
#include "zarn/Assertions.h"

namespace Tessaron {

// CreateElement (3) and CreateDocument (9) both include the container bit (1), so they are
// compared against the full mask. A plain container gives 1 & 3 = 1, which is nonzero but not 3,
// and so is not taken for an element.
Node::Node(Document* document, ConstructionType type)
    : m_document(document), m_isElement((type & CreateElement) == CreateElement),
      m_isContainer(type & CreateContainer), m_isText(type & CreateText),
      m_isDocument((type & CreateDocument) == CreateDocument) {
    // A document points at itself once it is one (its constructor sets the link); every other
    // node is made by its document and keeps it for life.
    ASSERT(m_isDocument ? !document : !!document);
    if (!m_isDocument)
        m_document->selfOnlyRef();
}

Node::~Node() {
    // Balances the count taken in the constructor. Both sides test m_isDocument, so a document
    // never counts itself.
    if (!m_isDocument)
        m_document->selfOnlyDeref();
}

ScriptExecutionContext* Node::scriptExecutionContext() const {
    return m_document;
}

void Node::addEventListener(const AtomicString& eventType, PassRefPtr<EventListener> listener,
                            bool useCapture) {
    RefPtr<EventListener> added = listener;
    if (!added)
        return;
    // The same type, listener and capture flag register once, and the entry keeps its first place
    // in the order. A listener may still be added twice, once for capture and once without.
    for (const RegisteredListener& registered : m_listeners) {
        if (registered.eventType == eventType && registered.listener == added &&
            registered.useCapture == useCapture)
            return;
    }
    m_listeners.append(RegisteredListener{eventType, added, useCapture});
    // A document has no link to itself until its constructor sets it, hence the null test.
    // Removing a listener does not report back to the document.
    if (m_document)
        m_document->addListenerTypeIfNeeded(eventType);
}

void Node::removeEventListener(const AtomicString& eventType, EventListener* listener,
                               bool useCapture) {
    // At most one entry can match, because adding refuses duplicates, so the search ends at the
    // first.
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        const RegisteredListener& registered = m_listeners[i];
        if (registered.eventType == eventType && registered.listener.get() == listener &&
            registered.useCapture == useCapture) {
            m_listeners.remove(i);
            return;
        }
    }
}

void Node::handleLocalEvents(Event* event, bool useCapture) {
    // A copy: listeners may add or remove listeners, and the node's list may go with the node.
    Zarn::Vector<RegisteredListener> listeners = m_listeners;
    // Since the copy is walked, a listener removed by an earlier one still runs in this pass, and
    // one added waits for the next call. At the target that can be the same event: the non-capture
    // pass makes a fresh copy after the capture pass.
    for (const RegisteredListener& registered : listeners) {
        if (registered.eventType == event->type() && registered.useCapture == useCapture)
            registered.listener->handleEvent(event, false);
    }
}

bool Node::dispatchEvent(PassRefPtr<Event> passedEvent, ExceptionCode& ec) {
    RefPtr<Event> event = passedEvent;
    ec = 0;
    if (!event || event->type().isEmpty()) {
        ec = UNSPECIFIED_EVENT_TYPE_ERR;
        return false;
    }
    event->setTarget(this);

    // The path is fixed before any listener runs; each node on it is held.
    Zarn::Vector<RefPtr<Node>> path;
    // Nearest ancestor first: index 0 is the event parent and the last entry is the outermost.
    // Capture reads the path backwards and bubbling forwards. An override of eventParentNode
    // reroutes both.
    for (Node* n = eventParentNode(); n; n = n->eventParentNode())
        path.append(n);
    // The path holds only ancestors, so the target needs its own reference in case a listener
    // drops the last other one.
    RefPtr<Node> protect(this);
    void* data = preDispatchEventHandler(event.get());

    event->setEventPhase(Event::CAPTURING_PHASE);
    // The index is tested before it is decremented, so a path of 3 visits 2, 1, 0 and an empty
    // path visits nothing, although size_t cannot go below zero.
    for (size_t i = path.size(); i-- && !event->propagationStopped();) {
        event->setCurrentTarget(path[i].get());
        path[i]->handleLocalEvents(event.get(), true);
    }
    if (!event->propagationStopped()) {
        event->setEventPhase(Event::AT_TARGET);
        event->setCurrentTarget(this);
        // The target runs its capture listeners before its others, whatever order they were added
        // in. Stopping propagation in the first pass skips the second, but not the remaining
        // listeners of the pass under way.
        handleLocalEvents(event.get(), true);
        if (!event->propagationStopped())
            handleLocalEvents(event.get(), false);
    }
    if (event->bubbles()) {
        event->setEventPhase(Event::BUBBLING_PHASE);
        for (size_t i = 0; i < path.size() && !event->propagationStopped(); ++i) {
            event->setCurrentTarget(path[i].get());
            path[i]->handleLocalEvents(event.get(), false);
        }
    }
    event->setCurrentTarget(nullptr);
    event->setEventPhase(0);
    // Runs even when propagation was stopped, so whatever preDispatchEventHandler returned reaches
    // its counterpart. It comes before the default handlers, which can therefore see its effects.
    postDispatchEventHandler(event.get(), data);

    // Stopping propagation does not cancel the default action; only defaultPrevented or
    // defaultHandled does. The target acts first, then the ancestors outwards until one marks the
    // event handled, even for an event that does not bubble.
    if (!event->defaultPrevented() && !event->defaultHandled()) {
        defaultEventHandler(event.get());
        for (size_t i = 0; i < path.size() && !event->defaultHandled(); ++i)
            path[i]->defaultEventHandler(event.get());
    }
    return !event->defaultPrevented();
}

String Node::nodeValue() const {
    return String();
}

void Node::setNodeValue(const String&, ExceptionCode& ec) {
    // Nodes without a value ignore the change.
    ec = 0;
}

KURL Node::baseURI() const {
    return KURL();
}

bool Node::insertBefore(PassRefPtr<Node>, Node*, ExceptionCode& ec, bool) {
    ec = HIERARCHY_REQUEST_ERR;
    return false;
}

bool Node::replaceChild(PassRefPtr<Node>, Node*, ExceptionCode& ec, bool) {
    ec = HIERARCHY_REQUEST_ERR;
    return false;
}

// Without children no node can be the one to remove, so the code is NOT_FOUND_ERR rather than the
// hierarchy error of the insertions.
bool Node::removeChild(Node*, ExceptionCode& ec) {
    ec = NOT_FOUND_ERR;
    return false;
}

bool Node::appendChild(PassRefPtr<Node>, ExceptionCode& ec, bool) {
    ec = HIERARCHY_REQUEST_ERR;
    return false;
}

void Node::setPrefix(const AtomicString&, ExceptionCode& ec) {
    ec = NAMESPACE_ERR;
}

Node* Node::eventParentNode() {
    return parentNode();
}

ContainerNode* Node::addChild(PassRefPtr<Node>) {
    return nullptr;
}

bool Node::canLazyAttach() {
    return false;
}

void Node::setFocus(bool) {}
void Node::setActive(bool, bool) {}
void Node::setHovered(bool) {}

short Node::tabIndex() const {
    return 0;
}

bool Node::isFocusable() const {
    return false;
}

// Asks the virtual isFocusable, so a subclass that overrides only that one changes the keyboard
// and mouse answers too.
bool Node::isKeyboardFocusable(KeyboardEvent*) const {
    return isFocusable();
}

bool Node::isMouseFocusable() const {
    return isFocusable();
}

namespace {

// The contenteditable value of the nearest element that has one: 1 editable, 2 plain text
// only, 0 not editable or none.
int editableState(const Node* node) {
    for (const Node* n = node; n; n = n->parentNode()) {
        if (!n->isElementNode())
            continue;
        const AtomicString& value =
            static_cast<const Element*>(n)->getAttribute(HTMLNames::contenteditableAttr);
        // Null means the attribute is absent and the walk goes on upwards; empty means it is
        // present without a value, which counts as "true".
        if (value.isNull())
            continue;
        if (value.isEmpty() || equalIgnoringCase(value.string(), "true"))
            return 1;
        if (equalIgnoringCase(value.string(), "plaintext-only"))
            return 2;
        // Any other value ends the walk, so "false" inside a "true" ancestor gives 0 and the
        // ancestor is not consulted.
        return 0;
    }
    return 0;
}

} // namespace

bool Node::isContentEditable() const {
    return editableState(this) != 0;
}

bool Node::isContentRichlyEditable() const {
    return editableState(this) == 1;
}

bool Node::shouldUseInputMethod() const {
    return isContentEditable();
}

IntRect Node::getRect() const {
    return IntRect();
}

Document* Node::ownerDocument() const {
    return m_document;
}

bool Node::childTypeAllowed(NodeType) {
    return false;
}

bool Node::childAllowed(Node* newChild) {
    return childTypeAllowed(newChild->nodeType());
}

bool Node::canReplaceChild(Node* newChild, Node*) {
    if (newChild->nodeType() != DOCUMENT_FRAGMENT_NODE)
        return childTypeAllowed(newChild->nodeType());
    // A fragment stands for its children, so each child's type must be allowed instead of the
    // fragment's own. An empty fragment passes.
    for (Node* n = newChild->firstChild(); n; n = n->nextSibling()) {
        if (!childTypeAllowed(n->nodeType()))
            return false;
    }
    return true;
}

bool Node::offsetInCharacters() const {
    return false;
}

int Node::maxCharacterOffset() const {
    return static_cast<int>(childNodeCount());
}

bool Node::canStartSelection() const {
    return true;
}

void Node::attach() {
    m_attached = true;
}

void Node::detach() {
    m_attached = false;
}

void Node::willRemove() {}

bool Node::rendererIsNeeded(RenderStyle*) {
    return m_document->documentElement() == this || !isCharacterDataNode();
}

RenderObject* Node::createRenderer(RenderArena*, RenderStyle*) {
    return nullptr;
}

void Node::setRenderStyle(RenderStyle*) {}

RenderStyle* Node::computedStyle() {
    return nullptr;
}

// LivePosition reads this flag to choose between a place in its node and the spot the node left.
void Node::insertedIntoDocument() {
    m_inDocument = true;
}

void Node::removedFromDocument() {
    m_inDocument = false;
}

void Node::insertedIntoTree(bool) {}
void Node::removedFromTree(bool) {}
void Node::childrenChanged(bool, Node*, Node*, int) {}
void Node::willMoveToNewOwnerDocument() {}
void Node::didMoveToNewOwnerDocument() {}
void Node::dispatchFocusEvent() {}
void Node::dispatchBlurEvent() {}
void Node::defaultEventHandler(Event*) {}

bool Node::disabled() const {
    return false;
}

// The base stores no handlers: the setters drop what they are given and the getters answer null.
EventListener* Node::onblur() const {
    return nullptr;
}
void Node::setOnblur(PassRefPtr<EventListener>) {}
EventListener* Node::onerror() const {
    return nullptr;
}
void Node::setOnerror(PassRefPtr<EventListener>) {}
EventListener* Node::onfocus() const {
    return nullptr;
}
void Node::setOnfocus(PassRefPtr<EventListener>) {}
EventListener* Node::onload() const {
    return nullptr;
}
void Node::setOnload(PassRefPtr<EventListener>) {}

NodeRareData* Node::createRareData() {
    return nullptr;
}

RenderStyle* Node::nonRendererRenderStyle() const {
    return nullptr;
}

const AtomicString& Node::virtualPrefix() const {
    return nullAtom;
}

const AtomicString& Node::virtualLocalName() const {
    return nullAtom;
}

const AtomicString& Node::virtualNamespaceURI() const {
    return nullAtom;
}

void Node::removeChildren() {}

unsigned Node::childNodeCount() const {
    unsigned count = 0;
    for (Node* n = firstChild(); n; n = n->nextSibling())
        ++count;
    return count;
}

// Walks from the first child, so the cost grows with the index. An index at or past the child
// count gives null, which LivePosition::followCopies relies on for a place after the last child.
Node* Node::childNode(unsigned index) const {
    Node* n = firstChild();
    for (unsigned i = 0; n && i < index; ++i)
        n = n->nextSibling();
    return n;
}

// The inverse of childNode: the third child has two siblings before it and gives 2. A node without
// previous siblings gives 0.
unsigned Node::nodeIndex() const {
    unsigned index = 0;
    for (Node* n = previousSibling(); n; n = n->previousSibling())
        ++index;
    return index;
}

// A node without children is its own last descendant, which lets traversePreviousNode use the
// result directly.
Node* Node::lastDescendant() const {
    const Node* n = this;
    while (n->lastChild())
        n = n->lastChild();
    return const_cast<Node*>(n);
}

Node* Node::traversePreviousNode(const Node* stayWithin) const {
    countTraversalStep();
    if (this == stayWithin)
        return nullptr;
    // Reverse document order: the deepest last node of the previous sibling, else the parent. In
    // P(A(x, y), B), going back from B gives y, x, A, P.
    if (Node* previous = previousSibling())
        return previous->lastDescendant();
    return parentNode();
}

void Node::registerDynamicNodeList(DynamicNodeList* list) {
    m_document->registerDynamicNodeList(list);
}

void Node::unregisterDynamicNodeList(DynamicNodeList* list) {
    m_document->unregisterDynamicNodeList(list);
}

bool Node::isDescendantOf(const Node* other) const {
    // A node without children has no descendants, which spares the walk up. A node is not its own
    // descendant; contains adds that case.
    if (!other || !other->firstChild())
        return false;
    for (const Node* n = parentNode(); n; n = n->parentNode()) {
        if (n == other)
            return true;
    }
    return false;
}

void Node::remove(ExceptionCode& ec) {
    // The parent's reference may be the last one, so the node is held until removeChild has
    // returned.
    RefPtr<Node> protect(this);
    if (ContainerNode* parent = parentNode()) {
        parent->removeChild(this, ec);
        return;
    }
    ec = NOT_FOUND_ERR;
}

String Node::textContent() const {
    Zarn::Vector<UChar> units;
    // The walk starts at this node, so a text node gives its own text. Comments and other kinds
    // add nothing.
    for (const Node* n = this; n; n = n->traverseNextNode(this)) {
        NodeType type = n->nodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE) {
            String value = n->nodeValue();
            units.append(value.characters(), value.length());
        }
    }
    return String::adopt(units);
}

Element* Node::enclosingElement() const {
    for (const Node* n = this; n; n = n->parentNode()) {
        if (n->isElementNode())
            return static_cast<Element*>(const_cast<Node*>(n));
    }
    return nullptr;
}

Element* Node::rootEditableElement() const {
    if (!isContentEditable())
        return nullptr;
    Element* root = nullptr;
    // The run ends at the first ancestor that is not editable. With a "true" element inside a
    // "false" one inside another "true", the innermost is the root.
    for (const Node* n = this; n && n->isContentEditable(); n = n->parentNode()) {
        if (n->isElementNode())
            root = static_cast<Element*>(const_cast<Node*>(n));
    }
    return root;
}

void Node::setNeedsStyleRecalc(StyleChangeType type) {
    // The mark only rises: an inline request after a full one leaves it full. The record below is
    // made either way and tells what this call asked for, not the resulting mark.
    if (type > m_styleChange)
        m_styleChange = type;
    m_document->record(DOMRecord{DOMRecord::StyleRecalcRequested, this, String(), AtomicString(),
                                 AtomicString(), type == FullStyleChange},
                       this, nullptr);
}

void Node::dispatchSubtreeModifiedEvent() {
    RefPtr<Node> protect(this);
    m_document->record(DOMRecord{DOMRecord::SubtreeModifiedEvent, this}, this, nullptr);
}

Node* Node::shadowAncestorNode() {
    for (Node* node = this; node; node = node->parentNode()) {
        if (node->isShadowNode())
            return node->shadowParentNode();
    }
    return this;
}

StyleChange Node::diff(const RenderStyle* a, const RenderStyle* b) {
    // A missing style counts as display none. Null against a block style gives Detach; null
    // against a none style without first-letter style goes on to Inherit, as do two nulls.
    int displayA = a ? a->display() : RenderObject::DisplayNone;
    int displayB = b ? b->display() : RenderObject::DisplayNone;
    bool firstLetterA = a && a->getCachedPseudoStyle(RenderObject::FirstLetter);
    bool firstLetterB = b && b->getCachedPseudoStyle(RenderObject::FirstLetter);
    if (displayA != displayB || firstLetterA != firstLetterB ||
        (a && b && !a->contentDataEquivalent(b)))
        return Detach;
    if (!a || !b)
        return Inherit;
    if (*a == *b)
        return NoChange;
    return a->inheritedNotEqual(b) ? Inherit : NoInherit;
}

RenderBox* Node::renderBox() const {
    // The isBox test is what makes the downcast valid; without a renderer the answer is null.
    return m_renderer && m_renderer->isBox() ? static_cast<RenderBox*>(m_renderer) : nullptr;
}

} // namespace Tessaron
