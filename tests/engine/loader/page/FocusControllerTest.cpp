#include "loader/page/FocusController.h"

#include "core/document/dom/Range.h"
#include "core/document/html/HTMLFrameOwnerElement.h"
#include "core/document/rendering/RenderObject.h"
#include "core/platform/EventNames.h"
#include "tests/engine/loader/PageFixture.h"
#include "tests/support/DOMFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Tessaron;
using DOMFixture::ShadowRoot;
using PageFixture::RecordingScope;

class TestChrome : public ChromeClient {
public:
    bool canTakeFocus(FocusDirection) override { return acceptsFocus; }
    bool acceptsFocus = false;
};

// A page whose frames (PageFixture's form) show documents in DOMFixture's form; an iframe with
// the id "f<name>" shows the frame of that name. Every frame has a view.
class FocusControllerTest : public ::testing::Test {
protected:
    void build(const std::string& frames,
               std::initializer_list<std::pair<const char*, const char*>> documents) {
        PageFixture::buildFrames(page, frames);
        for (const auto& [name, text] : documents) {
            Frame* frame = PageFixture::frameNamed(page, name);
            RefPtr<Document> document = DOMFixture::makeDocument(text);
            ASSERT_TRUE(document) << text;
            frame->setDocument(document);
            frame->setView(FrameView::create(frame));
        }
        for (Frame* frame = page.mainFrame(); frame; frame = frame->tree()->traverseNext()) {
            std::string owner = "f" + PageFixture::frameName(frame);
            if (Frame* parent = frame->tree()->parent()) {
                if (Element* element = node(parent, owner.c_str()))
                    static_cast<HTMLFrameOwnerElement*>(element)->setContentFrame(frame);
            }
        }
    }

    Frame* frame(const char* name) { return PageFixture::frameNamed(page, name); }
    static Element* node(Frame* frame, const char* id) {
        return frame->document() ? DOMFixture::byId(frame->document(), id) : nullptr;
    }
    Element* node(const char* frameName, const char* id) { return node(frame(frameName), id); }

    // "frame:id" of the focused frame's focused node, "frame:-" without one, "-" without a
    // focused frame.
    std::string focus() {
        Frame* focused = controller.focusedFrame();
        if (!focused)
            return "-";
        Node* node = focused->document()->focusedNode();
        std::string id =
            node && node->isElementNode()
                ? DOMFixture::utf8(static_cast<Element*>(node)->getAttribute(HTMLNames::idAttr))
                : "-";
        return PageFixture::frameName(focused) + ":" + id;
    }

    // How many window events of the position a frame's document got.
    static size_t windowEvents(Frame* frame, EventNamePosition position) {
        size_t count = 0;
        for (const PageCall& call : pageCallRecorder().calls()) {
            count += std::string(call.name) == "Document::dispatchWindowEvent" &&
                     call.object == frame->document() &&
                     call.value == reinterpret_cast<uintptr_t>(eventNames().at(position).impl());
        }
        return count;
    }

    TestChrome chrome;
    Page page{&chrome};
    FocusController controller{&page};
};

const char* const mainWithFrames = "html(body(input#m1 iframe#fa iframe#fb input#m2))";
const char* const twoInputs = "html(body(input#a1 p input#a2))";

TEST_F(FocusControllerTest, TabCrossesFrameBoundaries) {
    build("main(a b)", {{"main", mainWithFrames}, {"a", twoInputs}, {"b", "html(body(p))"}});
    struct Step {
        FocusDirection direction;
        const char* expected;
    };
    // Into a frame at its first element, out of it after its owner, onto a frame that holds
    // nothing focusable (the frame takes the focus), out of that one, and back.
    const Step steps[] = {
        {FocusDirectionForward, "main:m1"},  {FocusDirectionForward, "a:a1"},
        {FocusDirectionForward, "a:a2"},     {FocusDirectionForward, "b:-"},
        {FocusDirectionForward, "main:m2"},  {FocusDirectionBackward, "b:-"},
        {FocusDirectionBackward, "a:a2"},    {FocusDirectionBackward, "a:a1"},
        {FocusDirectionBackward, "main:m1"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(controller.advanceFocus(step.direction, nullptr));
        EXPECT_EQ(step.expected, focus());
    }
    // Leaving a document clears its focused node.
    EXPECT_EQ(nullptr, frame("a")->document()->focusedNode());
    EXPECT_EQ(nullptr, frame("b")->document()->focusedNode());
}

TEST_F(FocusControllerTest, PageEndGoesToTheChromeOrWraps) {
    build("main(a b)", {{"main", mainWithFrames}, {"a", twoInputs}, {"b", "html(body(p))"}});
    ASSERT_TRUE(controller.setFocusedNode(node("main", "m2"), frame("main")));

    chrome.acceptsFocus = true;
    RecordingScope recording;
    EXPECT_TRUE(controller.advanceFocus(FocusDirectionForward, nullptr));
    EXPECT_EQ("-", focus());
    EXPECT_EQ(nullptr, frame("main")->document()->focusedNode());
    EXPECT_EQ(1u, RecordingScope::count("ChromeClient::takeFocus"));

    // Initial focus wraps even when the chrome would take it, either way.
    EXPECT_TRUE(controller.setInitialFocus(FocusDirectionForward, nullptr));
    EXPECT_EQ("main:m1", focus());
    ASSERT_TRUE(controller.setFocusedNode(nullptr, frame("main")));
    EXPECT_TRUE(controller.setInitialFocus(FocusDirectionBackward, nullptr));
    EXPECT_EQ("main:m2", focus());

    chrome.acceptsFocus = false;
    EXPECT_TRUE(controller.advanceFocus(FocusDirectionForward, nullptr));
    EXPECT_EQ("main:m1", focus());
    EXPECT_EQ(1u, RecordingScope::count("ChromeClient::takeFocus"));
}

TEST_F(FocusControllerTest, OnlyAnEmptyFrame) {
    build("main(a)", {{"main", "html(body(p iframe#fa))"}, {"a", "html(body(p))"}});
    // The only candidate is a frame with nothing in it: the frame takes the focus.
    EXPECT_TRUE(controller.advanceFocus(FocusDirectionForward, nullptr));
    EXPECT_EQ("a:-", focus());
}

TEST_F(FocusControllerTest, NothingFocusable) {
    build("main", {{"main", "html(body(p \"text\"))"}});
    EXPECT_FALSE(controller.advanceFocus(FocusDirectionForward, nullptr));
    EXPECT_FALSE(controller.setInitialFocus(FocusDirectionBackward, nullptr));
    EXPECT_EQ("-", focus());
}

TEST_F(FocusControllerTest, FrameOwnerWithoutFrameIsNoTarget) {
    build("main", {{"main", "html(body(iframe#fnone))"}});
    EXPECT_FALSE(controller.advanceFocus(FocusDirectionForward, nullptr));
}

// With caret browsing the caret follows the focus into the frame that shows the node, not the
// frame the walk started from.
TEST_F(FocusControllerTest, CaretBrowsingSelectsInTheNodesFrame) {
    build("main(a b)", {{"main", mainWithFrames}, {"a", twoInputs}, {"b", "html(body(p))"}});
    page.settings()->setCaretBrowsingEnabled(true);
    ASSERT_TRUE(controller.setFocusedNode(node("main", "m1"), frame("main")));

    RecordingScope recording;
    EXPECT_TRUE(controller.advanceFocus(FocusDirectionForward, nullptr));
    EXPECT_EQ("a:a1", focus());
    const VisibleSelection& caret = frame("a")->selection()->selection();
    EXPECT_TRUE(caret.isCaret());
    EXPECT_EQ(node("a", "a1"), caret.start().node());
    EXPECT_EQ(0, caret.start().offset());
    EXPECT_TRUE(frame("main")->selection()->selection().isNone());
    // Asked of the frame that takes the selection; set with the editor's flags.
    ASSERT_EQ(1u, RecordingScope::count("Frame::shouldChangeSelection"));
    for (const PageCall& call : pageCallRecorder().calls()) {
        if (std::string(call.name) == "Frame::shouldChangeSelection") {
            EXPECT_EQ(frame("a"), call.object);
        }
        if (std::string(call.name) == "SelectionController::setSelection") {
            EXPECT_EQ(0b110u, call.value);
        }
    }

    // A frame that refuses the change keeps its selection; the focus still moves.
    frame("a")->setAllowsSelectionChange(false);
    EXPECT_TRUE(controller.advanceFocus(FocusDirectionForward, nullptr));
    EXPECT_EQ("a:a2", focus());
    EXPECT_EQ(node("a", "a1"), frame("a")->selection()->selection().start().node());

    // With no focused node, Tab starts from the caret.
    ASSERT_TRUE(controller.setFocusedNode(nullptr, frame("a")));
    frame("a")->setAllowsSelectionChange(true);
    EXPECT_TRUE(controller.advanceFocus(FocusDirectionForward, nullptr));
    EXPECT_EQ("a:a2", focus());
}

TEST_F(FocusControllerTest, SetFocusedNode) {
    build("main", {{"main", "html(body(div#ed[contenteditable](\"text\") input#i input#j))"}});
    Frame* main = frame("main");
    ASSERT_TRUE(controller.setFocusedNode(node("main", "i"), main));
    EXPECT_EQ("main:i", focus());

    RecordingScope recording;
    // The node that has the focus: nothing happens.
    EXPECT_TRUE(controller.setFocusedNode(node("main", "i"), main));
    EXPECT_TRUE(pageCallRecorder().calls().isEmpty());

    // Null clears the focused node and turns the input method off.
    EXPECT_TRUE(controller.setFocusedNode(nullptr, main));
    EXPECT_EQ("main:-", focus());
    ASSERT_EQ(1u, RecordingScope::count("EditorClient::setInputMethodState"));
    EXPECT_EQ(0u, pageCallRecorder().calls().last().value);

    // An editable root takes the input method; its editor may refuse to let the focus go.
    EXPECT_TRUE(controller.setFocusedNode(node("main", "ed"), main));
    EXPECT_EQ(1u, pageCallRecorder().calls().last().value);
    main->editor()->setShouldEndEditing(false);
    EXPECT_FALSE(controller.setFocusedNode(node("main", "i"), main));
    EXPECT_EQ("main:ed", focus());
    EXPECT_EQ(1u, RecordingScope::count("Editor::shouldEndEditing"));
    main->editor()->setShouldEndEditing(true);
    EXPECT_TRUE(controller.setFocusedNode(node("main", "j"), main));
    EXPECT_EQ("main:j", focus());
}

TEST_F(FocusControllerTest, FocusMovingAwayClearsTheSelection) {
    build("main", {{"main", "html(body(p#p(\"text\") input#i div#d(\"inner\")))"}});
    Frame* main = frame("main");
    Node* text = node("main", "p")->firstChild();
    Node* inner = node("main", "d")->firstChild();
    ASSERT_TRUE(controller.setFocusedNode(node("main", "i"), main));

    // Focusing the node that holds the selection's start keeps the selection.
    main->selection()->setSelection(
        VisibleSelection(Position(inner, 0), Position(inner, 2), DOWNSTREAM));
    EXPECT_TRUE(controller.setFocusedNode(node("main", "d"), main));
    EXPECT_TRUE(main->selection()->selection().isRange());

    main->selection()->setSelection(
        VisibleSelection(Position(text, 0), Position(text, 2), DOWNSTREAM));
    EXPECT_TRUE(controller.setFocusedNode(node("main", "i"), main));
    EXPECT_TRUE(main->selection()->selection().isNone());

    // Caret browsing keeps it.
    page.settings()->setCaretBrowsingEnabled(true);
    main->selection()->setSelection(VisibleSelection(Position(text, 0), DOWNSTREAM));
    EXPECT_TRUE(controller.setFocusedNode(node("main", "d"), main));
    EXPECT_TRUE(main->selection()->selection().isCaret());
}

// A node a click on which cannot start a selection (a button of a toolbar, say).
class Unselectable final : public HTMLElement {
public:
    static PassRefPtr<Unselectable> create(Document* document) {
        return adoptRef(new Unselectable(document));
    }
    bool canStartSelection() const override { return false; }

private:
    explicit Unselectable(Document* document) : HTMLElement(HTMLNames::spanTag, document) {}
};

// Focus moving away clears the selection, except after a mouse press on a node with a renderer
// that cannot start a selection while the selection lies in an editable region that is not a
// text field's.
TEST_F(FocusControllerTest, APressThatCannotStartASelectionKeepsAnEditableSelection) {
    build("main", {{"main", "html(body(p#p(\"text\") input#i div#ed[contenteditable](\"edit\") "
                            "input#j input#field textarea#area div#host))"}});
    Frame* main = frame("main");
    Document* document = main->document();
    Node* plainText = node("main", "p")->firstChild();
    Node* editableText = node("main", "ed")->firstChild();

    // Editable text inside a shadow tree of each host.
    auto shadowEditable = [&](const char* hostId) {
        RefPtr<ShadowRoot> root = ShadowRoot::create(document, node("main", hostId));
        RefPtr<Element> editable = document->createElement(HTMLNames::divTag);
        editable->setAttribute(HTMLNames::contenteditableAttr, "true");
        ExceptionCode code = 0;
        editable->appendChild(document->createTextNode("inner"), code);
        root->appendChild(editable, code);
        return root;
    };
    RefPtr<ShadowRoot> inField = shadowEditable("field");
    RefPtr<ShadowRoot> inArea = shadowEditable("area");
    RefPtr<ShadowRoot> inDiv = shadowEditable("host");
    auto innerText = [](ShadowRoot* root) { return root->firstChild()->firstChild(); };

    RefPtr<Unselectable> button = Unselectable::create(document);
    RenderObject buttonRenderer(button.get());
    RefPtr<Element> plainPressed = document->createElement(HTMLNames::spanTag);
    RenderObject plainRenderer(plainPressed.get());
    RefPtr<Unselectable> unrendered = Unselectable::create(document);

    struct Case {
        const char* name;
        Node* pressed;
        bool rendered;
        Node* selected;
        bool kept;
    } cases[] = {
        {"unselectable press, editable selection", button.get(), true, editableText, true},
        {"no press", nullptr, false, editableText, false},
        {"press on a node without a renderer", unrendered.get(), false, editableText, false},
        {"press on a node that can start a selection", plainPressed.get(), true, editableText,
         false},
        {"selection not editable", button.get(), true, plainText, false},
        {"editable in an input's shadow tree", button.get(), true, innerText(inField.get()), false},
        {"editable in a textarea's shadow tree", button.get(), true, innerText(inArea.get()),
         false},
        {"editable in a div's shadow tree", button.get(), true, innerText(inDiv.get()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->setRenderer(&buttonRenderer);
        plainPressed->setRenderer(&plainRenderer);
        ASSERT_TRUE(controller.setFocusedNode(node("main", "i"), main));
        main->selection()->setSelection(
            VisibleSelection(Position(c.selected, 0), Position(c.selected, 2), DOWNSTREAM));
        main->eventHandler()->setMousePressNode(c.pressed);
        ASSERT_EQ(c.rendered, c.pressed && c.pressed->renderer());
        EXPECT_TRUE(controller.setFocusedNode(node("main", "j"), main));
        EXPECT_EQ(c.kept, main->selection()->selection().isRange());
        main->eventHandler()->setMousePressNode(nullptr);
        main->selection()->clear();
    }
    button->setRenderer(nullptr);
    plainPressed->setRenderer(nullptr);
}

TEST_F(FocusControllerTest, WindowEvents) {
    build("main(a)", {{"main", "html(body(iframe#fa))"}, {"a", twoInputs}});
    Frame* main = frame("main");
    Frame* a = frame("a");
    RecordingScope recording;

    // Not focused: the new frame hears nothing, the old one loses the focus.
    controller.setFocusedFrame(main);
    EXPECT_EQ(0u, windowEvents(main, focusEventPosition));
    controller.setFocused(true);
    EXPECT_EQ(1u, windowEvents(main, focusEventPosition));
    EXPECT_TRUE(main->selection()->isFocused());
    controller.setFocusedFrame(a);
    EXPECT_EQ(1u, windowEvents(main, blurEventPosition));
    EXPECT_FALSE(main->selection()->isFocused());
    EXPECT_EQ(1u, windowEvents(a, focusEventPosition));
    EXPECT_TRUE(a->selection()->isFocused());

    // Activation: once per change, and only to the focused frame of a focused page.
    controller.setActive(true);
    controller.setActive(true);
    EXPECT_EQ(2u, windowEvents(a, focusEventPosition));
    EXPECT_EQ(1u, RecordingScope::count("SelectionController::pageActivationChanged"));
    // The main view has no platform widget: it lays out and updates its tints.
    EXPECT_EQ(1u, RecordingScope::count("FrameView::layoutIfNeededRecursive"));
    EXPECT_EQ(1u, RecordingScope::count("FrameView::updateControlTints"));
    controller.setActive(false);
    EXPECT_EQ(1u, windowEvents(a, blurEventPosition));

    controller.setFocused(false);
    EXPECT_EQ(2u, windowEvents(a, blurEventPosition));
    EXPECT_FALSE(a->selection()->isFocused());

    // A frame without a view is told nothing.
    a->setView(nullptr);
    controller.setFocused(true);
    controller.setFocusedFrame(main);
    EXPECT_EQ(2u, windowEvents(a, blurEventPosition));
    EXPECT_EQ(2u, windowEvents(main, focusEventPosition));
}

} // namespace
