// The DOM core the system's document code runs on: the fixture form, tree changes and their
// codes, traversal, the release rule, the id map, character data and events.
#include "tests/support/DOMFixture.h"

#include "core/document/dom/Attr.h"
#include "core/document/dom/Event.h"
#include "core/document/editing/VisibleSelection.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessaron;
using namespace DOMFixture;

// A null result only records a non-fatal failure with the text, and the null still goes back to
// the caller. A test that would crash on a null document has to assert on it first, as
// TextFormRoundTrips does. Pass false for isHTML to get a document with case-sensitive names.
RefPtr<Document> build(std::string_view text, bool isHTML = true) {
    RefPtr<Document> document = makeDocument(text, isHTML);
    EXPECT_TRUE(document) << text;
    return document;
}

// In the serialized form the shorthands become plain attributes: `p.a.b#c` gives the id first,
// then both classes joined in one value, which is quoted because of its space. An attribute
// written without a value, like `hidden`, comes back with an empty one.
TEST(DOMFixture, TextFormRoundTrips) {
    const struct {
        const char* text;
        const char* serialized;
    } cases[] = {
        {"form(input#a[name=x] img)", "form(input[id=a name=x] img)"},
        {"p.a.b#c", "p[id=c class=\"a b\"]"},
        {"p[title=\"two words\" hidden]", "p[title=\"two words\" hidden=\"\"]"},
        {"div(\"say \\\"hi\\\"\" !\"note\" ^\"raw\")",
         "div(\"say \\\"hi\\\"\" !\"note\" ^\"raw\")"},
        {"svg:rect[xlink:href=u]", "svg:rect[xlink:href=u]"},
        {"a(b(c(d)) e)", "a(b(c(d)) e)"},
    };
    // The expected text must be a fixed point: parsing it and serializing again has to give the
    // same text. This lets the other tests compare trees by their serialized form.
    for (const auto& c : cases) {
        RefPtr<Document> document = build(c.text);
        ASSERT_TRUE(document);
        EXPECT_EQ(serialize(document.get()), c.serialized) << c.text;
        // The serialized form reads back to the same tree.
        RefPtr<Document> again = build(c.serialized);
        ASSERT_TRUE(again);
        EXPECT_EQ(serialize(again.get()), c.serialized);
    }
}

// Calls makeDocument directly, since build would itself record a failure for the null result
// expected here.
TEST(DOMFixture, MalformedTextGivesNull) {
    for (const char* text : {"div(", "div)", "p[a=\"x]", "\"open", "p#", "(x)", "a \"t\""}) {
        // Text at the document's top level is refused by the document.
        EXPECT_FALSE(makeDocument(text)) << text;
    }
}

// An unprefixed name gives an HTML element, while the `svg:` prefix gives an element of the
// fixture's own "urn:svg" namespace. Attribute prefixes are split off in the same way, so the
// local name is "href" alone.
TEST(DOMFixture, NamesTakeTheirNamespaces) {
    RefPtr<Document> document = build("div(svg:rect[xlink:href=u])");
    Element* div = document->documentElement();
    EXPECT_TRUE(div->isHTMLElement());
    EXPECT_TRUE(div->hasTagName(HTMLNames::divTag));
    Element* rect = static_cast<Element*>(div->firstChild());
    EXPECT_FALSE(rect->isHTMLElement());
    EXPECT_EQ(utf8(rect->namespaceURI()), "urn:svg");
    Attribute* href = rect->attributes()->attributeItem(0);
    EXPECT_EQ(utf8(href->prefix()), "xlink");
    EXPECT_EQ(utf8(href->localName()), "href");
}

// Each change on `html(body(p#p("t") div#d) )`, named by what it does.
TEST(ContainerNode, ChangesAndTheirCodes) {
    enum Op { Append, InsertBeforeD, ReplaceD, Remove };
    const struct {
        const char* what;
        Op op;
        const char* child; // an id in the document, "new", "text", "doc", "other", "null"
        // The expected exception code; 0 stands for success and also decides which checks run
        // after the call.
        int code;
        // The expected tree, read only when the code is 0, so the refused changes leave it null.
        const char* after;
    } cases[] = {
        {"append moves a node", Append, "p", 0, "html(body(div[id=d] p[id=p](\"t\")))"},
        {"insert before, already there", InsertBeforeD, "p", 0,
         "html(body(p[id=p](\"t\") div[id=d]))"},
        {"insert a new node", InsertBeforeD, "new", 0, "html(body(p[id=p](\"t\") span div[id=d]))"},
        {"replace with a new node", ReplaceD, "new", 0, "html(body(p[id=p](\"t\") span))"},
        {"replace with its sibling", ReplaceD, "p", 0, "html(body(p[id=p](\"t\")))"},
        {"remove", Remove, "p", 0, "html(body(div[id=d]))"},
        {"null child", Append, "null", NOT_FOUND_ERR, nullptr},
        {"null replaced", ReplaceD, "null", NOT_FOUND_ERR, nullptr},
        {"remove a node of another parent", Remove, "t", NOT_FOUND_ERR, nullptr},
        {"node of another document", Append, "other", WRONG_DOCUMENT_ERR, nullptr},
        {"own ancestor", Append, "html", HIERARCHY_REQUEST_ERR, nullptr},
        {"itself", Append, "body", HIERARCHY_REQUEST_ERR, nullptr},
        {"a document", Append, "doc", HIERARCHY_REQUEST_ERR, nullptr},
        {"an attribute node", InsertBeforeD, "attr", HIERARCHY_REQUEST_ERR, nullptr},
    };
    // The document is built anew for each row, so no case sees the changes of an earlier one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document> document = build("html(body(p#p(\"t\") div#d))");
        // Held for the whole iteration because the "other" row takes its child from this tree.
        RefPtr<Document> other = build("span");
        Element* body = static_cast<Element*>(document->documentElement()->firstChild());
        Element* d = byId(document.get(), "d");
        std::string before = serialize(document.get());
        uint64_t version = document->domTreeVersion();

        RefPtr<Node> child;
        // Special names are resolved first, and what remains is looked up as an id. "t" is the
        // text inside p, so it is not a child of body and removing it from body gives
        // NOT_FOUND_ERR. "attr" is the id attribute node of d. "null" leaves the pointer empty.
        std::string name = c.child;
        if (name == "new")
            child = document->createElement(HTMLNames::spanTag);
        else if (name == "other")
            child = other->documentElement();
        else if (name == "doc")
            child = document;
        else if (name == "t")
            child = byId(document.get(), "p")->firstChild();
        else if (name == "html")
            child = document->documentElement();
        else if (name == "body")
            child = body;
        else if (name == "attr")
            child = d->attributes()->getNamedItem(HTMLNames::idAttr);
        else if (name != "null")
            child = byId(document.get(), c.child);

        // Starts at a value that no row expects, so a successful call has to write 0 itself; a
        // method that left the code alone would fail the check below.
        ExceptionCode ec = -1;
        bool ok = false;
        switch (c.op) {
        case Append:
            ok = body->appendChild(child, ec);
            break;
        case InsertBeforeD:
            ok = body->insertBefore(child, d, ec);
            break;
        case ReplaceD:
            ok = body->replaceChild(child, d, ec);
            break;
        case Remove:
            // Takes a plain pointer, unlike the inserting calls. The local RefPtr keeps the
            // removed node alive until the iteration ends.
            ok = body->removeChild(child.get(), ec);
            break;
        }
        EXPECT_EQ(ec, c.code);
        // The return value and the code must agree: true exactly when the code is 0.
        EXPECT_EQ(ok, !c.code);
        // A refused change must leave no trace, neither in the tree nor in its version, so the
        // arguments have to be checked before anything is moved.
        if (c.code) {
            EXPECT_EQ(serialize(document.get()), before);
            EXPECT_EQ(document->domTreeVersion(), version);
        } else {
            EXPECT_EQ(serialize(document.get()), c.after);
            // Inserting p before d, where it already stands, succeeds but gives the same tree. The
            // version is not checked for that row, so it may either stay or grow.
            if (c.after != before) {
                EXPECT_GT(document->domTreeVersion(), version);
            }
        }
    }
}

// Three nodes go in before `last`, which makes four children, and the fragment is left empty but
// usable.
TEST(ContainerNode, FragmentInsertionMovesItsChildrenInOrder) {
    RefPtr<Document> document = build("ul(li#last)");
    RefPtr<DocumentFragment> fragment = makeFragment(document.get(), "li#a li#b \"t\"");
    ASSERT_TRUE(fragment);
    ExceptionCode ec = 0;
    Element* ul = document->documentElement();
    EXPECT_TRUE(ul->insertBefore(fragment, byId(document.get(), "last"), ec));
    EXPECT_EQ(ec, 0);
    EXPECT_EQ(serialize(document.get()), "ul(li[id=a] li[id=b] \"t\" li[id=last])");
    EXPECT_FALSE(fragment->firstChild());
    // Inserted nodes entered the document: the id map finds them.
    EXPECT_EQ(byId(document.get(), "b"), ul->childNode(1));
    // An empty fragment changes nothing and is no error.
    EXPECT_TRUE(ul->appendChild(fragment, ec));
    // Still the four children from the first insertion: a, b, the text and last.
    EXPECT_EQ(ul->childNodeCount(), 4u);
    // A fragment whose child the parent refuses is refused whole.
    RefPtr<DocumentFragment> text = makeFragment(document.get(), "p \"t\"");
    // The document itself is the parent here, and it takes no text child. The count of 2 below
    // shows that the p in front of the text was not moved before the refusal.
    EXPECT_FALSE(document->appendChild(text, ec));
    EXPECT_EQ(ec, HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(text->childNodeCount(), 2u);
}

TEST(Node, TraversalInDocumentOrderWithinABound) {
    RefPtr<Document> document = build("r(a#a(b#b(c#c d#d) e#e(f#f)) g#g)");
    // The start node is added to the order before the first step, so it appears even when it is
    // the bound itself. Nodes that are not elements show as "#", which here is only the document.
    auto walk = [&](Node* from, const Node* stayWithin, bool backwards) {
        std::string order;
        for (Node* n = from; n;
             n = backwards ? n->traversePreviousNode(stayWithin) : n->traverseNextNode(stayWithin))
            order += n->isElementNode() ? utf8(n->localName()) : "#";
        return order;
    };
    EXPECT_EQ(walk(document.get(), nullptr, false), "#rabcdefg");
    Element* b = byId(document.get(), "b");
    Element* e = byId(document.get(), "e");
    // Going forwards, the walk covers the subtree of the bound and ends there: after d the next
    // node would be e, outside b.
    EXPECT_EQ(walk(b, b, false), "bcd");
    EXPECT_EQ(walk(byId(document.get(), "a"), byId(document.get(), "a"), false), "abcdef");
    EXPECT_EQ(walk(byId(document.get(), "g"), nullptr, true), "gfedcbar#");
    // Going backwards, the bound is still reached and listed, and the walk ends on it instead of
    // going on to d.
    EXPECT_EQ(walk(byId(document.get(), "f"), e, true), "fe");
    EXPECT_EQ(b->traverseNextSibling(), e);
    // A node that is itself the bound has no next sibling within it, although b does have the
    // sibling e.
    EXPECT_EQ(b->traverseNextSibling(b), nullptr);
    // d is the last child of b, so the search climbs to b, meets the bound and gives null. Without
    // a bound, as for f below, it climbs through e to a and finds g.
    EXPECT_EQ(byId(document.get(), "d")->traverseNextSibling(b), nullptr);
    EXPECT_EQ(byId(document.get(), "f")->traverseNextSibling(), byId(document.get(), "g"));

    EXPECT_TRUE(byId(document.get(), "c")->isDescendantOf(byId(document.get(), "a")));
    EXPECT_FALSE(byId(document.get(), "a")->isDescendantOf(byId(document.get(), "c")));
    // The relation is strict: a node is not its own descendant, and a null ancestor gives false,
    // not a crash.
    EXPECT_FALSE(b->isDescendantOf(b));
    EXPECT_FALSE(b->isDescendantOf(nullptr));
    EXPECT_EQ(e->nodeIndex(), 1u);
    EXPECT_EQ(utf8(document->textContent()), "");
}

// An element that counts its deletions.
class CountedElement final : public HTMLElement {
public:
    // adoptRef takes over the reference the new object starts with, so the returned pointer is its
    // sole owner.
    static PassRefPtr<CountedElement> create(Document* document, int* deletions) {
        return adoptRef(new CountedElement(document, deletions));
    }
    ~CountedElement() override { ++*m_deletions; }

private:
    CountedElement(Document* document, int* deletions)
        : HTMLElement(HTMLNames::spanTag, document), m_deletions(deletions) {}
    // Borrowed from the test, so the element must be gone before the counter is. In the test below
    // the document is declared before the counter and is destroyed after it, hence no counted
    // element may be left in the tree at the end.
    int* m_deletions;
};

// A node is deleted when its count is 0 and it has no parent; either one alone is not enough. The
// counter follows this through the test: 0, then 1, 2 and 3.
TEST(Node, ReleaseRuleKeepsChildrenWithAParent) {
    RefPtr<Document> document = build("div");
    Element* div = document->documentElement();
    int deletions = 0;
    ExceptionCode ec = 0;
    {
        // The inner scope drops the only counted reference once the element is in the tree,
        // leaving the parent as its sole keeper.
        RefPtr<CountedElement> child = CountedElement::create(document.get(), &deletions);
        div->appendChild(child, ec);
    }
    // Count 0, but its parent keeps it.
    Node* child = div->firstChild();
    EXPECT_EQ(child->refCount(), 0);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(serialize(div), "div(span)");
    // Released again once out of the tree: now it goes.
    child->ref();
    // The extra reference taken above keeps the element alive through the removal, so the deletion
    // happens only at the deref below.
    div->removeChild(child, ec);
    EXPECT_EQ(deletions, 0);
    child->deref();
    EXPECT_EQ(deletions, 1);

    // Removing a child nobody holds deletes it at the end of the removal.
    div->appendChild(CountedElement::create(document.get(), &deletions), ec);
    div->removeChild(div->firstChild(), ec);
    EXPECT_EQ(deletions, 2);

    // A subtree goes with its root; a held descendant survives, parentless.
    RefPtr<Element> outer = document->createElement(HTMLNames::pTag);
    RefPtr<CountedElement> held = CountedElement::create(document.get(), &deletions);
    outer->appendChild(CountedElement::create(document.get(), &deletions), ec);
    outer->appendChild(held, ec);
    // Takes the count from 2 to 3: the unheld child goes with its parent, the p itself is not
    // counted, and `held` survives through its own reference.
    outer = nullptr;
    EXPECT_EQ(deletions, 3);
    EXPECT_FALSE(held->parentNode());
}

// The chain is 200000 elements deep, so a destructor that called itself for the children would use
// up the stack.
TEST(Node, DeepTreesAreDeletedWithoutRecursion) {
    RefPtr<Document> document = Document::create();
    ExceptionCode ec = 0;
    RefPtr<Element> root = document->createElement(HTMLNames::divTag);
    Element* tip = root.get();
    // The local reference ends with each turn, but the parent keeps the new element, so the plain
    // `tip` pointer stays valid for the next append.
    for (int i = 0; i < 200000; ++i) {
        RefPtr<Element> child = document->createElement(HTMLNames::divTag);
        tip->appendChild(child, ec);
        tip = child.get();
    }
    document->appendChild(root, ec);
    // Leaves the tree as the only keeper of the chain, so that releasing the document on the next
    // line is what deletes it.
    root = nullptr;
    document = nullptr; // under ASan, a leak or a stack overflow shows here
}

TEST(Document, OutlivesItsNodesAndGivesUpItsTree) {
    RefPtr<Document> document = build("div#a(p#b)");
    RefPtr<Element> b = byId(document.get(), "b");
    // Usable only as long as b is held, since b is what keeps the document object alive after its
    // last reference is dropped.
    Document* raw = document.get();
    document = nullptr;
    // The tree went with the document's last reference; the held node still has its document.
    EXPECT_FALSE(b->parentNode());
    EXPECT_FALSE(b->inDocument());
    EXPECT_EQ(b->document(), raw);
    EXPECT_EQ(raw->documentElement(), nullptr);
    b = nullptr; // the document goes now (ASan checks)
}

// With two elements of the same id the map gives the first in document order, and it must move on
// to the other when that one leaves the tree.
TEST(Document, IdMapFollowsAttributesAndTheTree) {
    RefPtr<Document> document = build("div(p#x p#x span#y)");
    Element* div = document->documentElement();
    Element* first = static_cast<Element*>(div->firstChild());
    Element* second = static_cast<Element*>(first->nextSibling());
    EXPECT_EQ(byId(document.get(), "x"), first);
    EXPECT_TRUE(document->containsMultipleElementsWithId(AtomicString("x")));
    EXPECT_EQ(byId(document.get(), ""), nullptr);

    ExceptionCode ec = 0;
    // Nothing else holds this element, so the removal deletes it and `first` must not be used
    // afterwards.
    div->removeChild(first, ec);
    EXPECT_EQ(byId(document.get(), "x"), second);
    EXPECT_FALSE(document->containsMultipleElementsWithId(AtomicString("x")));

    // Changing the id of an element in the tree has to drop the old entry as well as add the new
    // one; a leftover "x" would still lead to this element.
    second->setAttribute(HTMLNames::idAttr, AtomicString("z"));
    EXPECT_EQ(byId(document.get(), "x"), nullptr);
    EXPECT_EQ(byId(document.get(), "z"), second);
    second->removeAttribute(HTMLNames::idAttr, ec);
    EXPECT_EQ(byId(document.get(), "z"), nullptr);

    // Detached elements are not in the map until they enter the document.
    RefPtr<Element> loose = document->createElement(HTMLNames::pTag);
    loose->setAttribute(HTMLNames::idAttr, AtomicString("w"));
    EXPECT_EQ(byId(document.get(), "w"), nullptr);
    div->appendChild(loose, ec);
    EXPECT_EQ(byId(document.get(), "w"), loose.get());
    // The element is still held by `loose`, so it is leaving the tree, not deletion, that takes it
    // out of the map.
    div->removeChild(loose.get(), ec);
    EXPECT_EQ(byId(document.get(), "w"), nullptr);
}

// The fixture stores `Title` as written, which is why it keeps its capital in the serialized form,
// whereas a name set through setAttribute is stored as `data-x`.
TEST(Element, AttributesByNameText) {
    RefPtr<Document> html = build("p[Title=t]");
    Element* p = html->documentElement();
    ExceptionCode ec = 0;
    // HTML element of an HTML document: names are compared and stored in lower case.
    EXPECT_EQ(utf8(p->getAttribute(String("TITLE"))), "t");
    p->setAttribute(AtomicString("DATA-X"), AtomicString("1"), ec);
    EXPECT_EQ(ec, 0);
    EXPECT_EQ(serialize(p), "p[Title=t data-x=1]");
    EXPECT_EQ(utf8(p->nodeName()), "P");
    // A name may not begin with a digit. The serialized form at the end of this part shows that
    // the refused attribute was not added.
    p->setAttribute(AtomicString("1bad"), AtomicString("1"), ec);
    EXPECT_EQ(ec, INVALID_CHARACTER_ERR);
    p->removeAttribute(String("Data-X"), ec);
    EXPECT_EQ(ec, 0);
    EXPECT_EQ(serialize(p), "p[Title=t]");

    // The same text as an XML document: "title" does not match `Title` and gives a null string,
    // and nodeName keeps the case of the source.
    RefPtr<Document> xml = build("p[Title=t]", false);
    Element* q = xml->documentElement();
    EXPECT_TRUE(q->getAttribute(String("title")).isNull());
    EXPECT_EQ(utf8(q->getAttribute(String("Title"))), "t");
    EXPECT_EQ(utf8(q->nodeName()), "p");
}

TEST(Element, CloneWithoutChildrenCopiesAttributes) {
    RefPtr<Document> document = build("div(p#a.c[title=t](\"x\"))");
    Element* p = byId(document.get(), "a");
    RefPtr<Element> clone = p->cloneElementWithoutChildren();
    EXPECT_EQ(serialize(clone.get()), "p[id=a class=c title=t]");
    // The clone has Attribute objects of its own, not shared ones, so the two elements do not
    // refer to the same attribute.
    EXPECT_NE(clone->attributes()->attributeItem(0), p->attributes()->attributeItem(0));
    // The clone carries the same id but is outside the tree, so the lookup still finds the
    // original.
    EXPECT_EQ(byId(document.get(), "a"), p);
    RefPtr<Node> deep = p->cloneNode(true);
    EXPECT_EQ(serialize(deep.get()), "p[id=a class=c title=t](\"x\")");
}

// Editability is inherited: p and b get it from s. The `false` on n cuts it off for n and for i
// inside it, and `plaintext-only` makes t editable but not richly so.
TEST(Element, ContentEditableAndItsRoot) {
    RefPtr<Document> document =
        build("div(section#s[contenteditable=\"\"](p#p(b#b) div#n[contenteditable=false](i#i)) "
              "span#t[contenteditable=plaintext-only])");
    const struct {
        const char* id;
        bool editable;
        bool rich;
        // The id of the expected editable root; an empty text means there is none.
        const char* root;
    } cases[] = {
        {"s", true, true, "s"},  {"p", true, true, "s"},  {"b", true, true, "s"},
        {"n", false, false, ""}, {"i", false, false, ""}, {"t", true, false, "t"},
    };
    for (const auto& c : cases) {
        Element* element = byId(document.get(), c.id);
        EXPECT_EQ(element->isContentEditable(), c.editable) << c.id;
        EXPECT_EQ(element->isContentRichlyEditable(), c.rich) << c.id;
        Element* root = element->rootEditableElement();
        EXPECT_EQ(root ? utf8(root->getIDAttribute()) : "", c.root) << c.id;
    }
}

// An offset may equal the length but not exceed it, while a count that runs past the end is cut to
// what is there. In "hello", offset 3 with count 100 gives "lo", and offset 6 is an error because
// the length is 5.
TEST(CharacterData, OffsetsAndCodes) {
    RefPtr<Document> document = build("p(\"hello\")");
    Text* text = static_cast<Text*>(document->documentElement()->firstChild());
    ExceptionCode ec = 0;
    EXPECT_EQ(utf8(text->substringData(1, 3, ec)), "ell");
    EXPECT_EQ(utf8(text->substringData(3, 100, ec)), "lo");
    text->substringData(6, 1, ec);
    EXPECT_EQ(ec, INDEX_SIZE_ERR);
    text->insertData(9, String("x"), ec);
    EXPECT_EQ(ec, INDEX_SIZE_ERR);
    // Removes "el" and leaves "hlo". The insertion that follows is at offset 3, the new length,
    // and so appends.
    text->deleteData(1, 2, ec);
    EXPECT_EQ(utf8(text->data()), "hlo");
    text->insertData(3, String("!"), ec);
    text->replaceData(0, 1, String("H"), ec);
    EXPECT_EQ(utf8(text->data()), "Hlo!");

    // The original node keeps the part before the offset, "H", and the new node with "lo!" becomes
    // its next sibling.
    RefPtr<Text> tail = text->splitText(1, ec);
    EXPECT_EQ(ec, 0);
    EXPECT_EQ(serialize(document.get()), "p(\"H\" \"lo!\")");
    EXPECT_EQ(tail->previousSibling(), text);
    // The first node now holds just one character, so offset 2 is past its end; no node is made
    // and the code is set.
    EXPECT_FALSE(text->splitText(2, ec));
    EXPECT_EQ(ec, INDEX_SIZE_ERR);
}

class RecordingListener final : public EventListener {
public:
    RecordingListener(std::string* log, const char* name) : m_log(log), m_name(name) {}
    // Logs the listener's name and the phase number: 1 while capturing, 2 at the target, 3 while
    // bubbling. The one string thus shows both the order of the calls and the phase of each.
    void handleEvent(Event* event, bool) override {
        *m_log += m_name + std::to_string(event->eventPhase()) + " ";
    }

private:
    // Borrowed and shared by the listeners of a test, so their calls land in one sequence.
    std::string* m_log;
    std::string m_name;
};

TEST(Event, DispatchCapturesThenBubbles) {
    RefPtr<Document> document = build("div#outer(p#inner)");
    Element* outer = byId(document.get(), "outer");
    Element* inner = byId(document.get(), "inner");
    std::string log;
    AtomicString type("ping");
    // The last argument picks the phase: true registers for capturing, false for bubbling. The
    // outer element gets one listener of each kind, the target a plain one.
    outer->addEventListener(type, adoptRef(new RecordingListener(&log, "oc")), true);
    outer->addEventListener(type, adoptRef(new RecordingListener(&log, "ob")), false);
    inner->addEventListener(type, adoptRef(new RecordingListener(&log, "i")), false);

    RefPtr<Event> event = Event::create(type, true, true);
    ExceptionCode ec = 0;
    EXPECT_TRUE(inner->dispatchEvent(event, ec));
    EXPECT_EQ(log, "oc1 i2 ob3 ");
    EXPECT_EQ(event->target(), static_cast<EventTarget*>(inner));
    // Once dispatched, the event keeps its type.
    event->initEvent(AtomicString("other"), false, false);
    EXPECT_EQ(utf8(event->type()), "ping");

    log.clear();
    // An event that does not bubble is still captured on the way down, so only the "ob3" entry is
    // missing.
    inner->dispatchEvent(Event::create(type, false, false), ec);
    EXPECT_EQ(log, "oc1 i2 ");
    // An event with a null type is refused with a code of its own.
    inner->dispatchEvent(Event::create(AtomicString(), false, false), ec);
    EXPECT_EQ(ec, UNSPECIFIED_EVENT_TYPE_ERR);
}

class CountedWindow final : public DOMWindow {
public:
    explicit CountedWindow(int* deletions) : m_deletions(deletions) {}
    ~CountedWindow() override { ++*m_deletions; }

private:
    int* m_deletions;
};

// The event owns a reference to its window: dropping the test's own leaves the window alive, and
// initialising the event again with a null view releases it.
TEST(Event, UIEventHoldsItsViewCounted) {
    int deletions = 0;
    RefPtr<DOMWindow> window = adoptRef(new CountedWindow(&deletions));
    RefPtr<UIEvent> event = UIEvent::create(AtomicString("x"), true, false, window, 3);
    window = nullptr;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(event->detail(), 3);
    // This event was never dispatched, so unlike the one in the dispatch test it takes the new
    // type.
    event->initUIEvent(AtomicString("y"), false, false, nullptr, 0);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(utf8(event->type()), "y");
}

TEST(EditingValues, PositionsAndSelections) {
    RefPtr<Document> document = build("p(\"abc\")");
    Node* text = document->documentElement()->firstChild();
    VisiblePosition up(Position(text, 1), UPSTREAM);
    VisiblePosition down(Position(text, 1), DOWNSTREAM);
    // Equality looks at the node and offset; the differing affinities do not make the positions
    // unequal.
    EXPECT_TRUE(up == down);
    EXPECT_FALSE(up == VisiblePosition(Position(text, 2), UPSTREAM));

    VisibleSelection range(Position(text, 0), Position(text, 2), UPSTREAM);
    EXPECT_TRUE(range.isRange());
    // A range drops the affinity it was given and its start reports DOWNSTREAM; only the caret
    // below keeps UPSTREAM.
    EXPECT_EQ(range.visibleStart().affinity(), DOWNSTREAM);
    VisibleSelection caret(Position(text, 1), UPSTREAM);
    EXPECT_TRUE(caret.isCaret());
    EXPECT_EQ(caret.visibleStart().affinity(), UPSTREAM);

    // A position holds its node: a detached node lives while a position points at it.
    RefPtr<Node> loose = document->createTextNode(String("x"));
    Position held(loose, 0);
    // Leaves the position as the only holder of the parentless text node; without its reference
    // the read below would touch a deleted node.
    loose = nullptr;
    EXPECT_EQ(held.node()->nodeValue(), String("x"));
}

} // namespace
