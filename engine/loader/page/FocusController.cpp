/*
 * Decides where the page's focus goes and keeps frames, documents, selections and the editor
 * client in step with it. advanceFocus() finds a candidate by searching the current document,
 * climbing through parent frames and then descending into child frames, and asks the element found
 * to take the focus. setFocusedNode() applies a change to a given node after the editing check.
 * Both switch frames through setFocusedFrame(), which sends window events, so page handlers may
 * run in the middle of either.
 */
#include "loader/page/FocusController.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Range.h"
#include "core/document/editing/Editor.h"
#include "core/document/html/HTMLFrameOwnerElement.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/page/Settings.h"
#include "core/platform/EventNames.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

void dispatchWindowEvent(Document* document, EventNamePosition position) {
    if (document)
        document->dispatchWindowEvent(eventNames().at(position), false, false);
}

// A frame without settings counts as having caret browsing off.
bool caretBrowsingEnabled(const Frame* frame) {
    Settings* settings = frame->settings();
    return settings && settings->caretBrowsingEnabled();
}

// The focusable node after (or before) `start` in the document; its first (or last) without one.
Node* focusableNode(Document* document, FocusDirection direction, Node* start,
                    KeyboardEvent* event) {
    return direction == FocusDirectionForward ? document->nextFocusableNode(start, event)
                                              : document->previousFocusableNode(start, event);
}

// Frames take the focus, not their owners: enters the frames of frame owners for as long as
// they hold something focusable. An owner whose frame holds nothing is the result itself.
Node* deepFocusableNode(FocusDirection direction, Node* node, KeyboardEvent* event) {
    // Each round goes one frame deeper, starting at that document's first node, or its last when
    // walking backward, because no start node is given. A found node that is itself a frame owner
    // is entered in turn.
    while (node && node->isFrameOwnerElement()) {
        Frame* contentFrame = static_cast<HTMLFrameOwnerElement*>(node)->contentFrame();
        Document* document = contentFrame ? contentFrame->document() : nullptr;
        if (!document)
            break;
        Node* found = focusableNode(document, direction, nullptr, event);
        if (!found)
            break;
        node = found;
    }
    return node;
}

// Leaving an editable root asks the editor whether editing may end there.
bool relinquishesEditingFocus(Node* node) {
    Element* root = node->rootEditableElement();
    Frame* frame = node->document()->frame();
    // Without a frame there is no editor to ask, and the false returned here counts as a refusal
    // in setFocusedNode().
    if (!frame || !root)
        return false;
    return frame->editor()->shouldEndEditing(rangeOfContents(root).get());
}

// A selection in the document that keeps its frame loses it when the focus moves to a node
// outside it, unless a click on something that cannot start a selection leaves an editable
// region other than a text field.
void clearSelectionIfNeeded(Frame* oldFocusedFrame, Frame* newFocusedFrame, Node* newFocusedNode) {
    if (!oldFocusedFrame || !newFocusedFrame)
        return;
    // Frames showing different documents each keep their own selection.
    if (oldFocusedFrame->document() != newFocusedFrame->document())
        return;
    SelectionController* selection = oldFocusedFrame->selection();
    // With caret browsing the selection is the user's caret, and advanceFocus() starts from it
    // when no node is focused, so it has to survive a focus change.
    if (selection->selection().isNone() || caretBrowsingEnabled(oldFocusedFrame))
        return;

    Node* start = selection->selection().start().node();
    // The selection already lies in the node taking the focus: it starts at the node, below it, or
    // in the shadow tree it hosts.
    if (start == newFocusedNode || (newFocusedNode && start->isDescendantOf(newFocusedNode)) ||
        start->shadowAncestorNode() == newFocusedNode)
        return;

    if (Node* mousePressNode = newFocusedFrame->eventHandler()->mousePressNode()) {
        // Pressing, for instance, an unselectable button beside an editable region keeps the
        // region's selection, so the button can still act on the selected text. For input and
        // textarea the walk falls through to the clear below.
        if (mousePressNode->renderer() && !mousePressNode->canStartSelection()) {
            if (Element* root = start->rootEditableElement()) {
                if (Node* shadowAncestor = root->shadowAncestorNode()) {
                    bool textField =
                        shadowAncestor->isElementNode() &&
                        (static_cast<Element*>(shadowAncestor)->hasTagName(inputTag) ||
                         static_cast<Element*>(shadowAncestor)->hasTagName(textareaTag));
                    if (!textField)
                        return;
                }
            }
        }
    }
    selection->clear();
}

} // namespace

FocusController::FocusController(Page* page) : m_page(page) {}

Frame* FocusController::focusedOrMainFrame() const {
    return m_focusedFrame ? m_focusedFrame.get() : m_page->mainFrame();
}

void FocusController::setFocusedFrame(PassRefPtr<Frame> passedFrame) {
    RefPtr<Frame> frame = passedFrame;
    if (m_focusedFrame == frame)
        return;

    // Both frames are held locally because the event handlers run below may drop other references
    // to them. The member is switched before the events are sent, so a handler that asks for the
    // focused frame gets the new one.
    RefPtr<Frame> oldFrame = m_focusedFrame;
    m_focusedFrame = frame;

    if (oldFrame && oldFrame->view()) {
        oldFrame->selection()->setFocused(false);
        dispatchWindowEvent(oldFrame->document(), blurEventPosition);
    }
    // In an unfocused page the frame is just remembered; setFocused(true) later marks its
    // selection and sends the event.
    if (frame && frame->view() && m_isFocused) {
        frame->selection()->setFocused(true);
        dispatchWindowEvent(frame->document(), focusEventPosition);
    }
}

void FocusController::setActive(bool active) {
    if (m_isActive == active)
        return;
    m_isActive = active;

    // Controls drawn by the engine itself change their tint with the window's state.
    Frame* mainFrame = m_page->mainFrame();
    if (FrameView* view = mainFrame ? mainFrame->view() : nullptr) {
        if (!view->platformWidget()) {
            // Layout comes first, so that the tint update works on an up-to-date view.
            view->layoutIfNeededRecursive();
            view->updateControlTints();
        }
    }
    if (Frame* frame = focusedOrMainFrame())
        frame->selection()->pageActivationChanged();

    // Activation shows as a window focus or blur event only while the page is focused and some
    // frame holds the focus; the main frame is no substitute here, unlike for the selection above.
    if (m_focusedFrame && m_isFocused)
        dispatchWindowEvent(m_focusedFrame->document(),
                            active ? focusEventPosition : blurEventPosition);
}

void FocusController::setFocused(bool focused) {
    if (m_isFocused == focused)
        return;
    m_isFocused = focused;

    if (m_focusedFrame && m_focusedFrame->view()) {
        m_focusedFrame->selection()->setFocused(focused);
        dispatchWindowEvent(m_focusedFrame->document(),
                            focused ? focusEventPosition : blurEventPosition);
    }
}

bool FocusController::setInitialFocus(FocusDirection direction, KeyboardEvent* event) {
    return advanceFocus(direction, event, true);
}

bool FocusController::advanceFocus(FocusDirection direction, KeyboardEvent* event,
                                   bool initialFocus) {
    Frame* frame = focusedOrMainFrame();
    Document* document = frame ? frame->document() : nullptr;
    if (!document)
        return false;

    Node* currentNode = document->focusedNode();
    bool caretBrowsing = caretBrowsingEnabled(frame);
    // Without a focused node the walk starts at the caret. If there is none either, the null start
    // makes the search begin at the document's first or last node.
    if (caretBrowsing && !currentNode)
        currentNode = frame->selection()->selection().start().node();

    Node* node = focusableNode(document, direction, currentNode, event);

    // Nothing further in this frame: continue in the parent after (or before) the frame's owner.
    while (!node && frame) {
        // Tab past the last link of an inner frame goes on behind that frame's owner element in
        // the parent, and so on up to the main frame. Only `frame` climbs: `document` stays the
        // one the walk began in, whose focused node has to be cleared later.
        Frame* parentFrame = frame->tree()->parent();
        HTMLFrameOwnerElement* owner = frame->ownerElement();
        Document* parentDocument = parentFrame ? parentFrame->document() : nullptr;
        if (!parentDocument || !owner)
            break;
        node = focusableNode(parentDocument, direction, owner, event);
        frame = parentFrame;
    }

    node = deepFocusableNode(direction, node, event);

    if (!node) {
        // The page lets go of its focused node and frame before the chrome takes over. An initial
        // focus skips this step, as it is meant to land inside the page.
        if (!initialFocus && m_page->chrome()->canTakeFocus(direction)) {
            document->setFocusedNode(nullptr);
            setFocusedFrame(nullptr);
            m_page->chrome()->takeFocus(direction);
            return true;
        }
        // The chrome does not take it: wrap to the page's first (or last) node.
        Document* mainDocument = m_page->mainFrame() ? m_page->mainFrame()->document() : nullptr;
        if (!mainDocument)
            return false;
        node = deepFocusableNode(direction, focusableNode(mainDocument, direction, nullptr, event),
                                 event);
        if (!node)
            return false;
    }

    // The walk can come back to where it began, for example when wrapping in a page with a single
    // focusable node; the focus is then already right.
    if (node == document->focusedNode())
        return true;

    if (!node->isElementNode())
        return false;

    // deepFocusableNode() returns an owner only when there is nothing to focus behind it, so the
    // frame as a whole gets the focus. An owner without a frame fails before any state has
    // changed.
    if (node->isFrameOwnerElement()) {
        Frame* contentFrame = static_cast<HTMLFrameOwnerElement*>(node)->contentFrame();
        if (!contentFrame)
            return false;
        document->setFocusedNode(nullptr);
        setFocusedFrame(contentFrame);
        return true;
    }

    Document* newDocument = node->document();
    // The document being left gives up its focused node while its frame is still the focused one.
    if (newDocument != document)
        document->setFocusedNode(nullptr);
    Frame* newFrame = newDocument ? newDocument->frame() : nullptr;
    if (newDocument)
        setFocusedFrame(newFrame);

    // The caret goes to the frame that shows the node, which may be a frame entered above.
    if (caretBrowsing && newFrame) {
        // A collapsed selection at the start of the node. The frame may veto it, in which case the
        // caret stays put but the focus still moves.
        VisibleSelection newSelection(Position(node, 0), Position(node, 0), DOWNSTREAM);
        if (newFrame->shouldChangeSelection(newSelection))
            newFrame->selection()->setSelection(newSelection, true, true, false);
    }

    // True means that an element was found and asked; whether it kept the focus is not checked.
    static_cast<Element*>(node)->focus(false);
    return true;
}

bool FocusController::setFocusedNode(Node* node, PassRefPtr<Frame> passedFrame) {
    // These references keep the frames, the old document and the old node alive through the editor
    // check and the events below. `node` is a plain pointer, which the caller must keep valid.
    RefPtr<Frame> newFrame = passedFrame;
    RefPtr<Frame> oldFocusedFrame = m_focusedFrame;
    RefPtr<Document> oldDocument = oldFocusedFrame ? oldFocusedFrame->document() : nullptr;
    RefPtr<Node> oldFocusedNode = oldDocument ? oldDocument->focusedNode() : nullptr;
    if (oldFocusedNode == node)
        return true;

    // The editor is asked only when the focused node is itself the editable root. This precedes
    // every change, so a refusal leaves selection and focus as they were.
    if (oldFocusedNode && oldFocusedNode->rootEditableElement() == oldFocusedNode.get() &&
        !relinquishesEditingFocus(oldFocusedNode.get()))
        return false;

    clearSelectionIfNeeded(oldFocusedFrame.get(), newFrame.get(), node);

    EditorClient* editorClient = m_page->editorClient();
    // Removing the focus clears the node but leaves m_focusedFrame alone, so a later
    // advanceFocus() still starts in that frame.
    if (!node) {
        if (oldDocument)
            oldDocument->setFocusedNode(nullptr);
        editorClient->setInputMethodState(false);
        return true;
    }

    RefPtr<Document> newDocument = node->document();
    if (newDocument && newDocument->focusedNode() == node) {
        editorClient->setInputMethodState(node->shouldUseInputMethod());
        return true;
    }

    // Within one document this is skipped, as setting the new node there replaces the old one.
    if (oldDocument && oldDocument != newDocument)
        oldDocument->setFocusedNode(nullptr);

    // The frame is switched before the node is set, so the window's blur and focus events come
    // ahead of the node's change.
    setFocusedFrame(newFrame);

    if (newDocument)
        newDocument->setFocusedNode(node);

    editorClient->setInputMethodState(node->shouldUseInputMethod());
    return true;
}

} // namespace Tessaron
