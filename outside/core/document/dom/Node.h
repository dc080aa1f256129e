#pragma once
// Stand-in: the node interface in table order with links, traversal, renderer pointer; no layout.
// The DOM node: an event target first, then the tree-shared part (count and parent). The node
// interface's operations are declared in the order the system calls them (0 to 96, counting the
// event-target part); the defaults every node inherits are the system's own
// (engine/document/dom/NodeDefaults.cpp), the rest are here.
//
// Links: parent (tree-shared part), previous and next sibling here, first and last child in
// ContainerNode. A node belongs to one document for life and holds it by the document's
// self-only count, so a document outlives every node made for it.

#include "core/document/dom/EventTarget.h"
#include "core/document/dom/TreeShared.h"
#include "core/graphics/geometry/IntRect.h"
#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class ContainerNode;
class Document;
class DynamicNodeList;
class Element;
class KeyboardEvent;
class KURL;
class NodeRareData;
class RenderArena;
class RenderBox;
class RenderObject;
class RenderStyle;

// How much of the style a change asks to recompute.
enum StyleChange { NoChange, NoInherit, Inherit, Detach, Force };
enum StyleChangeType { NoStyleChange = 0, InlineStyleChange = 1, FullStyleChange = 2 };

class Node : public EventTarget, public TreeShared<Node>, public Zarn::FastAllocBase {
public:
    enum NodeType {
        ELEMENT_NODE = 1,
        ATTRIBUTE_NODE = 2,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        ENTITY_REFERENCE_NODE = 5,
        ENTITY_NODE = 6,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
        NOTATION_NODE = 12,
    };

    using TreeShared<Node>::ref;
    using TreeShared<Node>::deref;

    // Event-target part.
    Node* toNode() override;
    ScriptExecutionContext* scriptExecutionContext() const override;
    void addEventListener(const AtomicString& eventType, PassRefPtr<EventListener>,
                          bool useCapture) override;
    void removeEventListener(const AtomicString& eventType, EventListener*,
                             bool useCapture) override;
    // Capture down the ancestor path (fixed before any listener runs), the target, then bubbling.
    bool dispatchEvent(PassRefPtr<Event>, ExceptionCode&) override;
    void* preDispatchEventHandler(Event*) override;
    void postDispatchEventHandler(Event*, void* dataFromPreDispatch) override;
    ~Node() override;

protected:
    void refEventTarget() override;
    void derefEventTarget() override;

public:
    virtual String nodeName() const = 0;
    virtual String nodeValue() const;
    virtual void setNodeValue(const String&, ExceptionCode&);
    virtual NodeType nodeType() const = 0;
    virtual KURL baseURI() const;
    // Tree changes: a node without children refuses them with HIERARCHY_REQUEST_ERR.
    virtual bool insertBefore(PassRefPtr<Node> newChild, Node* refChild, ExceptionCode&,
                              bool shouldLazyAttach = false);
    virtual bool replaceChild(PassRefPtr<Node> newChild, Node* oldChild, ExceptionCode&,
                              bool shouldLazyAttach = false);
    virtual bool removeChild(Node* oldChild, ExceptionCode&);
    virtual bool appendChild(PassRefPtr<Node> newChild, ExceptionCode&,
                             bool shouldLazyAttach = false);
    virtual PassRefPtr<Node> cloneNode(bool deep) = 0;
    virtual void setPrefix(const AtomicString&, ExceptionCode&);
    virtual bool isHTMLElement() const;
    virtual bool isStyledElement() const;
    virtual bool isFrameOwnerElement() const;
    virtual bool isAttributeNode() const;
    virtual bool isCommentNode() const;
    virtual bool isCharacterDataNode() const;
    virtual bool isShadowNode() const;
    virtual Node* shadowParentNode();
    virtual Node* eventParentNode();
    // Parser insertion: no events, no codes; the container the next child goes into.
    virtual ContainerNode* addChild(PassRefPtr<Node>);
    virtual void finishParsingChildren();
    virtual void beginParsingChildren();
    virtual void aboutToUnload();
    virtual bool sheetLoaded();
    virtual bool canLazyAttach();
    virtual void setFocus(bool = true);
    virtual void setActive(bool = true, bool pause = false);
    virtual void setHovered(bool = true);
    virtual short tabIndex() const;
    virtual bool supportsFocus() const;
    // False here: this default must not ask supportsFocus, whose default asks this one.
    virtual bool isFocusable() const;
    virtual bool isKeyboardFocusable(KeyboardEvent*) const;
    virtual bool isMouseFocusable() const;
    // Editable when the nearest element with a contenteditable attribute (this node or an
    // ancestor) says "", "true" or "plaintext-only".
    virtual bool isContentEditable() const;
    // As isContentEditable, but "plaintext-only" is not rich.
    virtual bool isContentRichlyEditable() const;
    virtual bool shouldUseInputMethod() const;
    virtual IntRect getRect() const;
    virtual void recalcStyle(StyleChange = NoChange);
    virtual Document* ownerDocument() const;
    virtual bool childTypeAllowed(NodeType);
    virtual bool childAllowed(Node* newChild);
    virtual bool canReplaceChild(Node* newChild, Node* oldChild);
    virtual bool offsetInCharacters() const;
    virtual int maxCharacterOffset() const;
    virtual bool canSelectAll() const;
    virtual void selectAll();
    virtual bool canStartSelection() const;
    virtual void attach();
    virtual void detach();
    virtual void willRemove();
    virtual bool rendererIsNeeded(RenderStyle*);
    virtual RenderObject* createRenderer(RenderArena*, RenderStyle*);
    virtual void setRenderStyle(RenderStyle*);
    virtual RenderStyle* computedStyle();
    // Per node, not per subtree: the container walks the subtree and calls each node's.
    virtual void insertedIntoDocument();
    virtual void removedFromDocument();
    virtual void insertedIntoTree(bool deep);
    virtual void removedFromTree(bool deep);
    virtual void childrenChanged(bool changedByParser = false, Node* beforeChange = nullptr,
                                 Node* afterChange = nullptr, int childCountDelta = 0);
    virtual void willMoveToNewOwnerDocument();
    virtual void didMoveToNewOwnerDocument();
    virtual void addSubresourceAttributeURLs(Zarn::Vector<KURL>&) const;
    virtual void handleLocalEvents(Event*, bool useCapture);
    virtual void dispatchFocusEvent();
    virtual void dispatchBlurEvent();
    virtual void defaultEventHandler(Event*);
    virtual bool disabled() const;
    virtual EventListener* onblur() const;
    virtual void setOnblur(PassRefPtr<EventListener>);
    virtual EventListener* onerror() const;
    virtual void setOnerror(PassRefPtr<EventListener>);
    virtual EventListener* onfocus() const;
    virtual void setOnfocus(PassRefPtr<EventListener>);
    virtual EventListener* onload() const;
    virtual void setOnload(PassRefPtr<EventListener>);
    virtual NodeRareData* createRareData();
    virtual RenderStyle* nonRendererRenderStyle() const;
    virtual const AtomicString& virtualPrefix() const;
    virtual const AtomicString& virtualLocalName() const;
    virtual const AtomicString& virtualNamespaceURI() const;
    virtual void removeChildren();

    // Names.
    const AtomicString& prefix() const { return virtualPrefix(); }
    const AtomicString& localName() const { return virtualLocalName(); }
    const AtomicString& namespaceURI() const { return virtualNamespaceURI(); }

    // Kinds, fixed at construction.
    bool isElementNode() const { return m_isElement; }
    bool isContainerNode() const { return m_isContainer; }
    bool isTextNode() const { return m_isText; }
    bool isDocumentNode() const { return m_isDocument; }

    // Links.
    ContainerNode* parentNode() const;
    Node* previousSibling() const { return m_previous; }
    Node* nextSibling() const { return m_next; }
    Node* firstChild() const;
    Node* lastChild() const;
    bool hasChildNodes() const { return firstChild(); }
    unsigned childNodeCount() const;
    Node* childNode(unsigned index) const;
    // The position among the parent's children.
    unsigned nodeIndex() const;
    Node* lastDescendant() const;

    // Document order, never leaving `stayWithin` (itself included) when one is given.
    Node* traverseNextNode(const Node* stayWithin = nullptr) const;
    Node* traverseNextSibling(const Node* stayWithin = nullptr) const;
    Node* traversePreviousNode(const Node* stayWithin = nullptr) const;

    // Steps taken by traverseNextNode and traversePreviousNode and by the collections' own
    // walks, so that tests can see how far a walk went. Main thread only, like the tree.
    static uint64_t traversalSteps() { return s_traversalSteps; }
    static void countTraversalStep() { ++s_traversalSteps; }

    // Live lists over this node's subtree. The document resets every registered list's cache
    // when its tree changes, so no answer outlives a change.
    void registerDynamicNodeList(DynamicNodeList*);
    void unregisterDynamicNodeList(DynamicNodeList*);

    // How much of a renderer must be redone when its style goes from `a` to `b`: Detach when
    // the display or the generated content differs (or one side lacks a first-letter style the
    // other has), NoChange for equal styles, Inherit when a side is missing or the inherited
    // values differ, else NoInherit.
    static StyleChange diff(const RenderStyle* a, const RenderStyle* b);

    // The node outside any shadow tree that this one is part of: the shadow parent of the
    // nearest shadow root above (or at) it; the node itself when it is in no shadow tree.
    Node* shadowAncestorNode();

    bool isDescendantOf(const Node*) const;
    bool contains(const Node* node) const {
        return node && (this == node || node->isDescendantOf(this));
    }

    Document* document() const { return m_document; }
    bool inDocument() const { return m_inDocument; }
    void setInDocument(bool inDocument) { m_inDocument = inDocument; }

    // Removes this node from its parent; code NOT_FOUND_ERR without one.
    void remove(ExceptionCode&);
    // The text of every text and CDATA node below, in document order.
    String textContent() const;

    // The nearest ancestor-or-self element, and the highest one of its editable run.
    Element* enclosingElement() const;
    Element* rootEditableElement() const;

    RenderObject* renderer() const { return m_renderer; }
    void setRenderer(RenderObject* renderer) { m_renderer = renderer; }
    // The renderer when it is a box, else null.
    RenderBox* renderBox() const;
    bool attached() const { return m_attached; }

    StyleChangeType styleChangeType() const { return m_styleChange; }
    bool needsStyleRecalc() const { return m_styleChange != NoStyleChange; }
    void setNeedsStyleRecalc(StyleChangeType = FullStyleChange);

    // Mutation event and its record.
    void dispatchSubtreeModifiedEvent();

    // Listeners registered through addEventListener, for tests and dispatch.
    struct RegisteredListener {
        AtomicString eventType;
        RefPtr<EventListener> listener;
        bool useCapture;
    };
    const Zarn::Vector<RegisteredListener>& eventListeners() const { return m_listeners; }

protected:
    enum ConstructionType {
        CreateOther = 0,
        CreateContainer = 1,
        CreateElement = 3,
        CreateText = 4,
        CreateDocument = 9,
    };
    // `document` is null only for a document itself.
    Node(Document*, ConstructionType);

    void setPreviousSibling(Node* node) { m_previous = node; }
    void setNextSibling(Node* node) { m_next = node; }
    void setAttached(bool attached) { m_attached = attached; }

private:
    friend class ContainerNode;
    friend class Document;

    static inline uint64_t s_traversalSteps = 0;

    Document* m_document;
    Node* m_previous = nullptr;
    Node* m_next = nullptr;
    RenderObject* m_renderer = nullptr;
    Zarn::Vector<RegisteredListener> m_listeners;
    StyleChangeType m_styleChange = NoStyleChange;
    bool m_isElement;
    bool m_isContainer;
    bool m_isText;
    bool m_isDocument;
    bool m_inDocument = false;
    bool m_attached = false;
};

} // namespace Tessaron
