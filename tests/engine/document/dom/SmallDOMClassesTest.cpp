// The node defaults, notation, the text event and the option functions.
#include "tests/support/DOMFixture.h"

#include "core/document/html/HTMLOptionElement.h"
#include "core/document/html/HTMLSelectElement.h"
#include "core/platform/EventNames.h"
#include "document/dom/Notation.h"
#include "document/dom/OptionElement.h"
#include "document/dom/TextEvent.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessaron;
using namespace DOMFixture;

// Checks what nodes, notations, text events and option elements answer, using small documents
// written in a one-line markup notation. The build helper turns such a fixture into a document and
// records a failure if none comes back, yet still returns the null pointer, so fixtures have to
// parse. The option tests look elements up by the id after the # sign and reach the option class
// through toOptionElement and a downcast. Tests with several cases keep them in a local table and
// label failures with the row. Tests share no document.
RefPtr<Document> build(std::string_view text,
                       Document::CompatibilityMode mode = Document::NoQuirksMode) {
    RefPtr<Document> document = makeDocument(text, true, mode);
    EXPECT_TRUE(document) << text;
    return document;
}

TEST(NodeDefaults, WhatEveryNodeInherits) {
    RefPtr<Document> document = build("p(\"t\")");
    Node* p = document->documentElement();
    Node* text = p->firstChild();
    // An element and a text node are both asked, so a default that only one kind of node overrides
    // would show up.
    for (Node* node : {p, text}) {
        EXPECT_EQ(node->toNode(), node);
        EXPECT_FALSE(node->isFocusable());
        EXPECT_FALSE(node->supportsFocus()); // asks isFocusable, which never asks back
        EXPECT_FALSE(node->canSelectAll());
        EXPECT_TRUE(node->sheetLoaded());
        EXPECT_EQ(node->shadowParentNode(), nullptr);
        EXPECT_EQ(node->preDispatchEventHandler(nullptr), nullptr);
        EXPECT_FALSE(node->isShadowNode());
        EXPECT_FALSE(node->isFrameOwnerElement());
        EXPECT_FALSE(node->isAttributeNode());
    }
    EXPECT_TRUE(text->isCharacterDataNode());
    EXPECT_TRUE(p->isHTMLElement());
    EXPECT_TRUE(p->isStyledElement());
    // Through the event-target half the count is the tree-shared one.
    EventTarget* target = p;
    // The count is compared with its own starting value, since how many references the tree holds
    // is not the point. Taking the reference before dropping it keeps the count from falling below
    // that start.
    int count = p->refCount();
    target->ref();
    EXPECT_EQ(p->refCount(), count + 1);
    target->deref();
    EXPECT_EQ(p->refCount(), count);
    EXPECT_EQ(Event::create(AtomicString("x"), false, false)->clipboard(), nullptr);
}

TEST(Notation, TypeTwelveNoChildrenNoClone) {
    RefPtr<Document> document = Document::create();
    RefPtr<Notation> notation =
        Notation::create(document.get(), String("gif"), String("pub"), String("sys"));
    EXPECT_EQ(notation->nodeType(), Node::NOTATION_NODE);
    // The plain number pins the enum to the value the DOM standard gives notation nodes, which the
    // comparison by name cannot do.
    EXPECT_EQ(notation->nodeType(), 12);
    EXPECT_EQ(utf8(notation->nodeName()), "gif");
    EXPECT_EQ(utf8(notation->publicId()), "pub");
    EXPECT_EQ(utf8(notation->systemId()), "sys");
    // Runs through the whole range of DOM node types, from 1 (element) to 12 (notation itself).
    for (int type = 1; type <= 12; ++type)
        EXPECT_FALSE(notation->childTypeAllowed(static_cast<Node::NodeType>(type))) << type;
    EXPECT_FALSE(notation->cloneNode(true));
    ExceptionCode ec = 0;
    // The refusal shows in two ways, a false result and the exception code, and the firstChild
    // check further down proves that the comment was not attached all the same.
    EXPECT_FALSE(notation->appendChild(document->createComment(String("c")), ec));
    EXPECT_EQ(ec, HIERARCHY_REQUEST_ERR);
    EXPECT_FALSE(notation->firstChild());
    EXPECT_FALSE(notation->isElementNode());
    EXPECT_FALSE(notation->isTextNode());

    // Left out strings come back as null strings, which is a stricter demand than empty ones.
    RefPtr<Notation> empty = Notation::create(document.get());
    EXPECT_TRUE(empty->nodeName().isNull());
    EXPECT_TRUE(empty->publicId().isNull());
}

TEST(TextEvent, ConstructionAndInitUntilDispatch) {
    RefPtr<DOMWindow> window = DOMWindow::create();
    RefPtr<TextEvent> event = TextEvent::create(window, String("abc"));
    EXPECT_EQ(event->type(), eventNames().textInputEvent());
    EXPECT_TRUE(event->bubbles());
    EXPECT_TRUE(event->cancelable());
    EXPECT_EQ(event->view(), window.get());
    EXPECT_EQ(event->detail(), 0);
    EXPECT_TRUE(event->isTextEvent());
    EXPECT_TRUE(event->isUIEvent());
    EXPECT_FALSE(event->isLineBreak());
    EXPECT_FALSE(event->isBackTab());

    // Before dispatch every argument replaces what create set, and a null view clears the window.
    event->initTextEvent(AtomicString("other"), false, false, nullptr, String("x"));
    EXPECT_EQ(utf8(event->type()), "other");
    EXPECT_EQ(utf8(event->data()), "x");
    EXPECT_EQ(event->view(), nullptr);

    RefPtr<Document> document = build("p");
    ExceptionCode ec = 0;
    // Dispatch is what locks the event. The next init call passes a different type and different
    // data, so "other" and "x" surviving shows that it was ignored.
    document->documentElement()->dispatchEvent(event, ec);
    event->initTextEvent(AtomicString("later"), true, true, window, String("y"));
    EXPECT_EQ(utf8(event->type()), "other");
    EXPECT_EQ(utf8(event->data()), "x");

    RefPtr<TextEvent> blank = TextEvent::create();
    EXPECT_TRUE(blank->data().isNull());
    EXPECT_TRUE(blank->type().isNull());
}

// The downcast from the interface is right only when the object really is an HTMLOptionElement. A
// null from toOptionElement stays null through the cast, so callers unsure of the id must test the
// result.
HTMLOptionElement* option(Document* document, const char* id) {
    return static_cast<HTMLOptionElement*>(toOptionElement(byId(document, id)));
}

TEST(OptionElement, IndexAmongTheSelectsOptions) {
    RefPtr<Document> document =
        build("div(select#s(option#a optgroup(option#b) option#c) option#out)");
    SelectElement* select = toSelectElement(byId(document.get(), "s"));
    ASSERT_TRUE(select);
    const struct {
        const char* id;
        // Options count in document order and a group takes no number of its own: a is 0, b inside
        // the optgroup is 1, c is 2. The option outside the select gets 0 as well, so 0 alone does
        // not prove that an option is the first of a select.
        int index;
    } cases[] = {{"a", 0}, {"b", 1}, {"c", 2}, {"out", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(OptionElement::optionIndex(select, byId(document.get(), c.id)), c.index) << c.id;
        EXPECT_EQ(option(document.get(), c.id)->index(), c.index) << c.id;
    }
    // Without a select the answer is 0, although c has index 2 in its own.
    EXPECT_EQ(OptionElement::optionIndex(nullptr, byId(document.get(), "c")), 0);
}

TEST(OptionElement, TextLabelsAndValues) {
    const struct {
        const char* what;
        const char* fixture;
        Document::CompatibilityMode mode;
        // The text pieces are joined first and folded afterwards. In the first row "  a ", "\n
        // b\t\tc " and "d" are joined without the script's content, then trimmed and folded to "a
        // b c d".
        const char* text;
        // Differs from the text only for an option inside a group, where four spaces go in front:
        // "cd" becomes "    cd".
        const char* indented;
        // The value attribute is taken unfolded, so " v " keeps its spaces. Without one the value
        // equals the text, which may itself come from the label.
        const char* value;
    } cases[] = {
        {"script text left out, white space folded",
         "select(option#o(\"  a \" script(\"x()\") \"\\n b\\t\\tc \" b(\"d\")))",
         Document::NoQuirksMode, "a b c d", "a b c d", "a b c d"},
        {"label wins in standards mode", "select(option#o[label=\" L \"](\"text\"))",
         Document::NoQuirksMode, "L", "L", "L"},
        {"limited quirks is not quirks", "select(option#o[label=L](\"text\"))",
         Document::LimitedQuirksMode, "L", "L", "L"},
        {"quirks mode ignores the label", "select(option#o[label=L](\"text\"))",
         Document::QuirksMode, "text", "text", "text"},
        {"an empty label falls back to the text", "select(option#o[label=\"\"](\"t\"))",
         Document::NoQuirksMode, "t", "t", "t"},
        {"value attribute kept as given", "select(option#o[value=\" v \"](\"t\"))",
         Document::NoQuirksMode, "t", "t", " v "},
        {"inside a group", "select(optgroup[label=g](option#o(^\"c\" \"d\")))",
         Document::NoQuirksMode, "cd", "    cd", "cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document> document = build(c.fixture, c.mode);
        HTMLOptionElement* o = option(document.get(), "o");
        ASSERT_TRUE(o);
        EXPECT_EQ(utf8(o->text()), c.text);
        EXPECT_EQ(utf8(o->textIndentedToRespectGroupLabel()), c.indented);
        EXPECT_EQ(utf8(o->value()), c.value);
    }
}

TEST(OptionElement, TextAsTheEncodingShowsIt) {
    RefPtr<Document> document = build("select(option#o(\"C:\\\\dir\"))");
    document->setBackslashAsCurrencySymbol(0x00A5);
    // The yen sign U+00A5 is C2 A5 in UTF-8. The literal is broken after it because d is a
    // hexadecimal digit and would otherwise be read as part of the \xA5 escape.
    EXPECT_EQ(utf8(option(document.get(), "o")->text()), "C:\xC2\xA5"
                                                         "dir");
}

TEST(OptionElement, SelectedStateAsksForAStyleRecalcOnChange) {
    RefPtr<Document> document = build("select(option#o)");
    // Recording starts once the fixture is built, so parsing cannot add to the counts below.
    document->recorder().setRecording(true);
    HTMLOptionElement* o = option(document.get(), "o");
    o->setSelectedState(true);
    // Setting the same state again must request nothing, which is why the count below is 1 and not
    // 2.
    o->setSelectedState(true);
    EXPECT_TRUE(o->selected());
    // An ASSERT, because the next line reads the first record and needs one to exist.
    ASSERT_EQ(document->recorder().count(DOMRecord::StyleRecalcRequested), 1u);
    EXPECT_TRUE(document->recorder().records()[0].flag); // a full recalculation
    EXPECT_EQ(o->styleChangeType(), FullStyleChange);
    o->setSelectedState(false);
    EXPECT_EQ(document->recorder().count(DOMRecord::StyleRecalcRequested), 2u);
}

TEST(OptionElement, CastsTestTheTagNotJustTheName) {
    RefPtr<Document> document = build("div(option#h m:option#m p#p)");
    Element* html = byId(document.get(), "h");
    Element* other = byId(document.get(), "m");
    EXPECT_TRUE(toOptionElement(html));
    EXPECT_TRUE(isOptionElement(html));
    // Another namespace: the same local name, but no option interface.
    EXPECT_FALSE(toOptionElement(other));
    // This test goes by the local name alone, so a true answer does not promise that
    // toOptionElement gives a result.
    EXPECT_TRUE(isOptionElement(other));
    EXPECT_FALSE(toOptionElement(byId(document.get(), "p")));
    EXPECT_FALSE(toOptionElement(nullptr));
    // An option made by name is the option class.
    RefPtr<HTMLElement> made = HTMLElement::create(HTMLNames::optionTag, document.get());
    // The comparison converts the option pointer to its interface base, so it holds even if the
    // two addresses differ within the object.
    EXPECT_EQ(toOptionElement(made.get()), static_cast<HTMLOptionElement*>(made.get()));
}

} // namespace
