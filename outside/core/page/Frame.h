#pragma once
// Stand-in: a frame's tree node, loader, view, selection and script side, as the page units call.
// Calls that reach beyond the frame (views set, timers cleared, printing, selection questions)
// are recorded on pageCallRecorder(), not carried out.

#include "core/animation/AnimationController.h"
#include "core/dom/Document.h"
#include "core/editing/Editor.h"
#include "core/editing/SelectionController.h"
#include "core/graphics/widgets/ScrollView.h"
#include "core/loader/FrameLoader.h"
#include "core/page/EventHandler.h"
#include "core/page/ScriptController.h"
#include "loader/frames/FrameTree.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class CSSMutableStyleDeclaration;
class HTMLFrameOwnerElement;
class Page;
class Settings;
class VisibleSelection;

class Frame : public Zarn::RefCounted<Frame>, public Zarn::FastAllocBase {
public:
    // A frame of the page, without a parent until a tree appends it; the page's main frame
    // once the page is given it. A null client stands for one that keeps no platform data.
    static PassRefPtr<Frame> create(Page* page, FrameLoaderClient* client = nullptr) {
        return adoptRef(new Frame(page, client));
    }
    ~Frame();

    FrameTree* tree() const { return &m_treeNode; }
    Document* document() const { return m_document.get(); }
    // The frame shows the document, which links back to it; the previous one is unlinked.
    void setDocument(PassRefPtr<Document>);
    Page* page() const { return m_page; }
    // The page is going away before this frame: the frame and its subtree forget it.
    void pageDestroyed();
    Settings* settings() const;

    FrameLoader* loader() const { return &m_loader; }
    FrameView* view() const { return m_view.get(); }
    void setView(PassRefPtr<FrameView>);
    SelectionController* selection() const { return &m_selection; }
    Editor* editor() const { return &m_editor; }
    EventHandler* eventHandler() const { return &m_eventHandler; }
    ScriptController* script() const { return &m_script; }
    AnimationController* animation() const { return &m_animation; }

    // The element of the parent's document that shows this frame (iframe, frame); not counted,
    // each side clears the link when it goes.
    HTMLFrameOwnerElement* ownerElement() const { return m_ownerElement; }
    void setOwnerElement(HTMLFrameOwnerElement* owner) { m_ownerElement = owner; }

    // Whether the selection may become the given one; what a test set (yes by default).
    // Asking is recorded.
    bool shouldChangeSelection(const VisibleSelection&) const;
    void setAllowsSelectionChange(bool allows) { m_allowsSelectionChange = allows; }

    // Lays the frame out for printing (or back for the screen) with a page width between the
    // two given; recorded, and the arguments kept for tests.
    struct PrintingLayout {
        bool printing = false;
        float minPageWidth = 0;
        float maxPageWidth = 0;
        bool adjustViewSize = false;
    };
    void setPrinting(bool printing, float minPageWidth, float maxPageWidth, bool adjustViewSize);
    const PrintingLayout& printingLayout() const { return m_printingLayout; }

    // The style the next typed text takes; null when typing keeps the style around the caret.
    CSSMutableStyleDeclaration* typingStyle() const { return m_typingStyle.get(); }
    void setTypingStyle(PassRefPtr<CSSMutableStyleDeclaration>);

    // A frame whose owner element has left the document it was in.
    bool isDisconnected() const { return m_isDisconnected; }
    void setIsDisconnected(bool disconnected) { m_isDisconnected = disconnected; }

    // The text of the user's style sheet, applied over every page; null for none.
    const String& userStyleSheet() const { return m_userStyleSheet; }
    void setUserStyleSheet(const String& styleSheet) { m_userStyleSheet = styleSheet; }

    // Stops the timers of the view's and the document's scripts.
    static void clearTimers(FrameView*, Document*);
    void clearTimers();

private:
    Frame(Page*, FrameLoaderClient*);

    mutable FrameTree m_treeNode;
    Page* m_page;
    RefPtr<Document> m_document;
    mutable FrameLoader m_loader;
    RefPtr<FrameView> m_view;
    mutable SelectionController m_selection;
    mutable Editor m_editor{this};
    mutable EventHandler m_eventHandler;
    mutable ScriptController m_script;
    mutable AnimationController m_animation;
    RefPtr<CSSMutableStyleDeclaration> m_typingStyle;
    bool m_isDisconnected = false;
    String m_userStyleSheet;
    PrintingLayout m_printingLayout;
    HTMLFrameOwnerElement* m_ownerElement = nullptr;
    bool m_allowsSelectionChange = true;
};

} // namespace Tessaron
