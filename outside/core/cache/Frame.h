#pragma once
// Stand-in: a frame as the areas below the page read it: its document and view, its owner
// element, typing style and printing layout, and the parts it owns (tree node, loader,
// selection, editor, event handler, script side, animations) as pointers. Their classes belong
// to higher areas; core/loader/page/Frame.h brings them all with the frame, for the page units.
// Calls that reach beyond the frame are recorded on pageCallRecorder(), not carried out.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class AnimationController;
class CSSMutableStyleDeclaration;
class Document;
class Editor;
class EventHandler;
class FrameLoader;
class FrameLoaderClient;
class FrameTree;
class FrameView;
class HTMLFrameOwnerElement;
class Page;
class ScriptController;
class SelectionController;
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

    FrameTree* tree() const { return m_treeNode.get(); }
    Document* document() const { return m_document.get(); }
    // The frame shows the document, which links back to it; the previous one is unlinked.
    void setDocument(PassRefPtr<Document>);
    Page* page() const { return m_page; }
    // The page is going away before this frame: the frame and its subtree forget it.
    void pageDestroyed();
    Settings* settings() const;

    FrameLoader* loader() const { return m_loader.get(); }
    FrameView* view() const { return m_view.get(); }
    void setView(PassRefPtr<FrameView>);
    SelectionController* selection() const { return m_selection.get(); }
    Editor* editor() const { return m_editor.get(); }
    EventHandler* eventHandler() const { return m_eventHandler.get(); }
    ScriptController* script() const { return m_script.get(); }
    AnimationController* animation() const { return m_animation.get(); }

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
    // Editing state: the setter lives with the editor.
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

    OwnPtr<FrameTree> m_treeNode;
    Page* m_page;
    RefPtr<Document> m_document;
    OwnPtr<FrameLoader> m_loader;
    RefPtr<FrameView> m_view;
    OwnPtr<SelectionController> m_selection;
    OwnPtr<Editor> m_editor;
    OwnPtr<EventHandler> m_eventHandler;
    OwnPtr<ScriptController> m_script;
    OwnPtr<AnimationController> m_animation;
    RefPtr<CSSMutableStyleDeclaration> m_typingStyle;
    bool m_isDisconnected = false;
    String m_userStyleSheet;
    PrintingLayout m_printingLayout;
    HTMLFrameOwnerElement* m_ownerElement = nullptr;
    bool m_allowsSelectionChange = true;
};

} // namespace Tessaron
