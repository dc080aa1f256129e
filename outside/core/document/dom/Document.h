#pragma once
// Stand-in: the document's tree, factories, id map and the frame, focus and cache state units call.
// The document: the root container, the factory of its nodes, the id map, the tree version and
// the recorder of notifications. HTML or not (an HTML document compares HTML attribute names
// without case), with a compatibility mode. No frame until a frame shows it.
//
// Lifetime: nodes hold the document by its self-only count. When the document's own count
// drops to 0 it gives up its children, and it is deleted once no node of it is left.

#include "core/document/dom/ContainerNode.h"
#include "core/document/dom/DocumentMarker.h"
#include "core/platform/KURL.h"
#include "core/platform/QualifiedName.h"
#include "core/platform/ScriptExecutionContext.h"
#include "core/platform/text/StringHash.h"
#include "core/recorders/DOMRecorder.h"
#include "zarn/HashCountedSet.h"
#include "zarn/HashMap.h"
#include "zarn/HashSet.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

class AXObjectCache;
class Attr;
struct CollectionCache;
class CSSStyleSelector;
class CDATASection;
class CharacterData;
class Comment;
class DocLoader;
class DocumentFragment;
class DynamicNodeList;
class Element;
class Frame;
class KeyboardEvent;
class LivePosition;
class NodeCopies;
class RenderArena;
class RenderView;
class Text;
class TextResourceDecoder;

class Document : public ContainerNode, public ScriptExecutionContext {
public:
    enum CompatibilityMode { QuirksMode = 0, LimitedQuirksMode = 1, NoQuirksMode = 2 };

    static PassRefPtr<Document> create(bool isHTML = true) {
        return adoptRef(new Document(isHTML));
    }
    ~Document() override;

    // Node operations.
    String nodeName() const override;
    NodeType nodeType() const override { return DOCUMENT_NODE; }
    PassRefPtr<Node> cloneNode(bool deep) override;
    // An element, comments, processing instructions and a document type; no text.
    bool childTypeAllowed(NodeType) override;
    // As childTypeAllowed, and one element at most: a second one fails with
    // HIERARCHY_REQUEST_ERR.
    bool childAllowed(Node* newChild) override;
    bool replaceChild(PassRefPtr<Node> newChild, Node* oldChild, ExceptionCode&,
                      bool shouldLazyAttach = false) override;
    Document* ownerDocument() const override { return nullptr; }
    ScriptExecutionContext* scriptExecutionContext() const override;

    // Document operations, in table order from 97.
    virtual bool isImageDocument() const { return false; }
    virtual bool isPluginDocument() const { return false; }
    virtual bool isMediaDocument() const { return false; }
    virtual bool isXHTMLDocument() const { return false; }
    virtual bool isHTMLDocument() const { return m_isHTML; }

    bool isDocument() const override { return true; }

    CompatibilityMode compatibilityMode() const { return m_compatibilityMode; }
    void setCompatibilityMode(CompatibilityMode mode) { m_compatibilityMode = mode; }
    bool inQuirksMode() const { return m_compatibilityMode == QuirksMode; }

    // Factories. An element in the XHTML namespace gets the HTML class of its tag.
    PassRefPtr<Element> createElement(const QualifiedName&, bool createdByParser = false);
    // By name text (lower case in an HTML document), XHTML namespace in an HTML document and
    // no namespace otherwise; INVALID_CHARACTER_ERR for a name that is not a valid name.
    PassRefPtr<Element> createElement(const String& tagName, ExceptionCode&);
    PassRefPtr<Text> createTextNode(const String& data);
    PassRefPtr<CDATASection> createCDATASection(const String& data);
    PassRefPtr<Comment> createComment(const String& data);
    PassRefPtr<DocumentFragment> createDocumentFragment();

    // A name as XML allows it: a letter, "_" or ":" (or any unit past ASCII), then also
    // digits, "-" and ".".
    static bool isValidName(const String&);
    // Splits "prefix:local" (or "local") into its parts: false with INVALID_CHARACTER_ERR for a
    // name that is not valid, NAMESPACE_ERR for an empty part or a second colon.
    static bool parseQualifiedName(const String& qualifiedName, String& prefix, String& localName,
                                   ExceptionCode&);

    // The first element child.
    Element* documentElement() const;

    // Id map: the first element in document order with the id, or null.
    Element* getElementById(const AtomicString& id) const;
    // Whether more than one element in the document bears the id, as far as the map knows.
    bool containsMultipleElementsWithId(const AtomicString& id) const {
        return m_duplicateIds.contains(id.string());
    }
    void addElementById(const AtomicString& id, Element*);
    void removeElementById(const AtomicString& id, Element*);

    // Copies the markers of `source` that overlap `length` units from `startOffset` to
    // `destination`, cut to that run and moved by `delta`; only those of `markerType` unless it
    // is AllMarkers. Both nodes must be text nodes.
    void copyMarkers(Node* source, unsigned startOffset, int length, Node* destination, int delta,
                     DocumentMarker::MarkerType markerType = DocumentMarker::AllMarkers);

    // The cache record of the named-item collections of `type` (10 for the window's, 11 for the
    // document's) over `name`, made on first use and kept for the document's life; null for
    // any other kind and for a null name.
    CollectionCache* nameCollectionInfo(int type, const AtomicString& name);

    // Bumped by every change of the tree or of an attribute.
    uint64_t domTreeVersion() const { return m_domTreeVersion; }
    void incDOMTreeVersion() {
        ++m_domTreeVersion;
        if (!m_dynamicNodeLists.isEmpty())
            invalidateDynamicNodeLists();
    }

    // The live lists over nodes of this document (Node::registerDynamicNodeList).
    void registerDynamicNodeList(DynamicNodeList* list) { m_dynamicNodeLists.add(list); }
    void unregisterDynamicNodeList(DynamicNodeList* list) { m_dynamicNodeLists.remove(list); }

    // The kept places in nodes of this document (LivePosition), told of every change of a child
    // list (after an insertion, before a removal) and of every text change.
    void registerLivePosition(LivePosition* position) { m_livePositions.add(position); }
    void unregisterLivePosition(LivePosition* position) { m_livePositions.remove(position); }
    void childInserted(ContainerNode* parent, Node* child) {
        if (!m_livePositions.isEmpty())
            updateLivePositionsForInsertion(parent, child);
    }
    void childWillBeRemoved(ContainerNode* parent, Node* child) {
        if (!m_livePositions.isEmpty())
            updateLivePositionsForRemoval(parent, child);
    }
    void textReplaced(CharacterData* text, unsigned offset, unsigned count, unsigned length) {
        if (!m_livePositions.isEmpty())
            updateLivePositionsForText(text, offset, count, length);
    }
    // The kept places that the copies hold go into them (LivePosition.h).
    void carryLivePositionsIntoCopies(const NodeCopies&);

    // Text as the document's encoding shows it: some encodings show the backslash as a
    // currency sign.
    String displayStringModifiedByEncoding(const String&) const;
    void setBackslashAsCurrencySymbol(UChar symbol) { m_backslashAsCurrencySymbol = symbol; }

    // The node with the focus, null for none. Setting it is recorded with the node as value.
    Node* focusedNode() const { return m_focusedNode.get(); }
    bool setFocusedNode(PassRefPtr<Node>);
    // The first keyboard-focusable node after `start` (before it), in document order; from the
    // document's start (end) without one. Tab-index order is not modelled.
    Node* nextFocusableNode(Node* start, KeyboardEvent*);
    Node* previousFocusableNode(Node* start, KeyboardEvent*);

    // Sends an event to the document's window; recorded with the event name's body as value.
    void dispatchWindowEvent(const AtomicString& eventType, bool canBubble, bool cancelable);

    // The decoder its text came through; null for a document built in code.
    TextResourceDecoder* decoder() const { return m_decoder.get(); }
    void setDecoder(PassRefPtr<TextResourceDecoder>);
    // An SVG document (its event handlers name their argument "evt").
    bool isSVGDocument() const { return m_isSVG; }
    void setIsSVGDocument(bool isSVG) { m_isSVG = isSVG; }

    // Brings the style of every document up to date after script ran; here it only counts.
    static void updateStyleForAllDocuments() { ++s_styleUpdatesForAllDocuments; }
    static unsigned s_styleUpdatesForAllDocuments;

    Frame* frame() const { return m_frame; }
    // Set by the frame that shows the document, and cleared when it stops.
    void setFrame(Frame* frame) { m_frame = frame; }

    // Page-cache state. Going inactive, entering or leaving the cache, dropping the listeners
    // and detaching are recorded on the page call recorder.
    void documentWillBecomeInactive();
    bool inPageCache() const { return m_inPageCache; }
    void setInPageCache(bool);
    // Drops the listeners registered on the document itself.
    void removeAllEventListeners();
    void detach() override;

    // The document's address, and `url` completed against it: an absolute address stands as
    // it is, others replace the base's path from its last '/' (or from the start of the path
    // for "/...", of the host for "//...", of the query or fragment for "?" and "#"). No
    // dot-segment removal. A null text gives the null URL.
    const KURL& url() const { return m_url; }
    void setURL(const KURL& url) { m_url = url; }
    KURL completeURL(const String& url) const;

    // Markers as laid out: the marker whose rectangle holds `point` (right and bottom edges
    // excluded) among those of `type`, or null. Tests place them with addRenderedMarker.
    DocumentMarker* markerContainingPoint(const IntPoint&, DocumentMarker::MarkerType);
    void addRenderedMarker(const IntRect&, const DocumentMarker&);

    // Rendering: the arena renderers and inline boxes come from, the root renderer (the view,
    // the document's own renderer; null once the document is being destroyed) and the
    // accessibility cache, both made on first use.
    RenderArena* renderArena();
    // Whether a style sheet has first-line rules (so first lines have a style of their own).
    bool usesFirstLineRules() const { return m_usesFirstLineRules; }
    void setUsesFirstLineRules(bool uses) { m_usesFirstLineRules = uses; }
    RenderView* renderView() const;
    AXObjectCache* axObjectCache();

    // The document's gate to the memory cache, made on first use.
    DocLoader* docLoader();

    // Style sheets still loading, which hold back the first layout.
    void addPendingSheet() { ++m_pendingStylesheets; }
    // Never drops below 0.
    void removePendingSheet() {
        if (m_pendingStylesheets)
            --m_pendingStylesheets;
    }
    unsigned pendingStylesheets() const { return m_pendingStylesheets; }

    // The event types some node of the document listens to, as bits: running animations queue
    // no event nobody listens to. Set by addEventListener on the document's nodes.
    enum ListenerType : uint16_t {
        ANIMATIONEND_LISTENER = 0x100,
        ANIMATIONSTART_LISTENER = 0x200,
        ANIMATIONITERATION_LISTENER = 0x400,
        TRANSITIONEND_LISTENER = 0x800,
    };
    bool hasListenerType(ListenerType listenerType) const { return m_listenerTypes & listenerType; }
    void addListenerType(ListenerType listenerType) { m_listenerTypes |= listenerType; }
    // Sets the bit of an event type that has one.
    void addListenerTypeIfNeeded(const AtomicString& eventType);

    // The style selector of the document's sheets, made on first use.
    CSSStyleSelector* styleSelector();

    DOMRecorder& recorder() { return m_recorder; }
    void record(const DOMRecord& record, Node* node, Attribute* attribute) {
        if (m_recorder.isActive())
            m_recorder.add(record, node, attribute);
    }

    // The count of the nodes made for this document that still exist.
    void selfOnlyRef() { ++m_selfOnlyRefCount; }
    void selfOnlyDeref();

protected:
    explicit Document(bool isHTML);

    void removedLastRef() override;

private:
    void invalidateDynamicNodeLists();
    void updateLivePositionsForInsertion(ContainerNode* parent, Node* child);
    void updateLivePositionsForRemoval(ContainerNode* parent, Node* child);
    void updateLivePositionsForText(CharacterData*, unsigned offset, unsigned count,
                                    unsigned length);

    Frame* m_frame = nullptr;
    RefPtr<Node> m_focusedNode;
    RefPtr<TextResourceDecoder> m_decoder;
    bool m_isSVG = false;
    bool m_inPageCache = false;
    bool m_isHTML;
    CompatibilityMode m_compatibilityMode = NoQuirksMode;
    UChar m_backslashAsCurrencySymbol = '\\';
    uint64_t m_domTreeVersion = 0;
    int m_selfOnlyRefCount = 0;
    mutable Zarn::HashMap<String, Element*> m_elementsById;
    mutable Zarn::HashCountedSet<String> m_duplicateIds;
    Zarn::HashMap<String, CollectionCache*> m_nameCollectionInfo[2];
    Zarn::HashSet<DynamicNodeList*> m_dynamicNodeLists;
    Zarn::HashSet<LivePosition*> m_livePositions;
    DOMRecorder m_recorder;
    KURL m_url;
    bool m_usesFirstLineRules = false;
    Zarn::Vector<std::pair<IntRect, DocumentMarker>> m_renderedMarkers;
    Zarn::OwnPtr<RenderArena> m_renderArena;
    Zarn::OwnPtr<AXObjectCache> m_axObjectCache;
    // The element a replaceChild is taking out, which makes room for the one coming in.
    Node* m_childBeingReplaced = nullptr;
    OwnPtr<DocLoader> m_docLoader;
    unsigned m_pendingStylesheets = 0;
    uint16_t m_listenerTypes = 0;
    OwnPtr<CSSStyleSelector> m_styleSelector;
};

} // namespace Tessaron
