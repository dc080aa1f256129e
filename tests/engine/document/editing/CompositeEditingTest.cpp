// The composite editing steps: what each leaves in the document, and undo and redo through the
// record (or, for the span replacement, through its own swap).
#include "tests/support/EditingScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Tessaron;
using namespace DOMFixture;

using Maker = std::function<RefPtr<EditCommand>(Document*)>;

Element* elementWithId(Document* document, const char* id) {
    Element* found = byId(document, id);
    EXPECT_TRUE(found) << id;
    return found;
}

Text* firstText(Document* document, const char* id) {
    Node* child = elementWithId(document, id)->firstChild();
    EXPECT_TRUE(child && child->isTextNode()) << id;
    return static_cast<Text*>(child);
}

// Apply gives `applied`, undo gives back the fixture, redo gives `applied` again.
void expectRoundTrip(const char* fixture, const Maker& make, const char* applied,
                     const std::function<void(Document*)>& prepare = nullptr) {
    SCOPED_TRACE(fixture);
    RefPtr<Document> document = makeDocument(fixture);
    ASSERT_TRUE(document);
    if (prepare)
        prepare(document.get());
    const std::string before = serialize(document.get());
    RefPtr<EditCommand> command = make(document.get());
    command->apply();
    EXPECT_EQ(serialize(document.get()), applied ? applied : before);
    command->unapply();
    EXPECT_EQ(serialize(document.get()), before);
    command->reapply();
    EXPECT_EQ(serialize(document.get()), applied ? applied : before);
    EXPECT_TRUE(EditingScene::linksConsistent(document.get()));
}

TEST(RemoveNodePreservingChildren, KeepsTheChildrenInPlace) {
    auto removeP = [](Document* d) {
        return RemoveNodePreservingChildrenCommand::create(elementWithId(d, "p"));
    };
    expectRoundTrip("div(i p#p(\"a\" b(\"c\") !\"d\") u)", removeP,
                    "div(i \"a\" b(\"c\") !\"d\" u)");
    expectRoundTrip("div(p#p)", removeP, "div");
    // The document refuses a second element: the refused child stays out, and undo brings it
    // back inside the removed node.
    expectRoundTrip("p#p(b \"t\")", removeP, "");
}

TEST(RemoveNodePreservingChildren, NodeWithoutParentKeepsItsChildren) {
    RefPtr<Document> document = makeDocument("div");
    RefPtr<DocumentFragment> fragment = makeFragment(document.get(), "p(\"a\" b)");
    RefPtr<Node> p = fragment->firstChild();
    ExceptionCode ec = 0;
    p->remove(ec);
    RefPtr<EditCommand> command = RemoveNodePreservingChildrenCommand::create(p);
    command->apply();
    EXPECT_EQ(serialize(p.get()), "p(\"a\" b)");
    command->unapply();
    EXPECT_EQ(serialize(p.get()), "p(\"a\" b)");
}

TEST(ReplaceNodeWithSpan, CarriesAttributesAndChildrenAndSwapsTheSameSpan) {
    RefPtr<Document> document = makeDocument("div(p#p[title=\"a b\" lang=en](\"x\" b \"y\"))");
    RefPtr<Element> p = elementWithId(document.get(), "p");
    RefPtr<ReplaceNodeWithSpanCommand> command = ReplaceNodeWithSpanCommand::create(p);
    command->apply();
    EXPECT_EQ(serialize(document.get()), "div(span[id=p title=\"a b\" lang=en](\"x\" b \"y\"))");
    RefPtr<Element> span = command->spanElement();
    ASSERT_TRUE(span);
    EXPECT_EQ(byId(document.get(), "p"), span.get());
    EXPECT_FALSE(p->parentNode());
    EXPECT_FALSE(p->firstChild());

    command->unapply();
    EXPECT_EQ(serialize(document.get()), "div(p[id=p title=\"a b\" lang=en](\"x\" b \"y\"))");
    EXPECT_EQ(document->documentElement()->firstChild(), p.get());
    EXPECT_FALSE(span->parentNode());

    command->reapply();
    EXPECT_EQ(document->documentElement()->firstChild(), span.get());
    EXPECT_EQ(serialize(document.get()), "div(span[id=p title=\"a b\" lang=en](\"x\" b \"y\"))");
}

TEST(ReplaceNodeWithSpan, ChangesNothingOutsideTheDocumentOrAtItsRoot) {
    // An element outside the document.
    RefPtr<Document> document = makeDocument("div");
    RefPtr<Element> loose = document->createElement(HTMLNames::pTag);
    RefPtr<ReplaceNodeWithSpanCommand> outside = ReplaceNodeWithSpanCommand::create(loose);
    outside->apply();
    EXPECT_FALSE(outside->spanElement());
    outside->unapply();
    EXPECT_EQ(serialize(document.get()), "div");

    // The document element: the document refuses the span beside it, and nothing moves.
    expectRoundTrip(
        "p#p[title=t](\"x\" b)",
        [](Document* d) { return ReplaceNodeWithSpanCommand::create(elementWithId(d, "p")); },
        nullptr);
}

// A renderer for `id`, inline or not; the test keeps it alive beside the document.
std::function<void(Document*)> rendered(const char* id, bool isInline, RenderObject*& out) {
    return [=, &out](Document* d) {
        out = new RenderObject(elementWithId(d, id));
        out->setInline(isInline);
        elementWithId(d, id)->setRenderer(out);
    };
}

TEST(SplitTextNodeContainingElement, SplitsTheInlineElementOrAWrappingSpan) {
    auto split = [](int offset) {
        return [offset](Document* d) {
            return SplitTextNodeContainingElementCommand::create(firstText(d, "b"), offset);
        };
    };
    RenderObject* renderer = nullptr;
    expectRoundTrip("p(b#b(\"hello\" i))", split(2), "p(b[id=b](\"he\") b[id=b](\"llo\" i))",
                    rendered("b", true, renderer));
    delete renderer;
    expectRoundTrip("p(b#b(\"hello\" i))", split(2), "p(b[id=b](span(\"he\") span(\"llo\" i)))",
                    rendered("b", false, renderer));
    delete renderer;
    // No renderer counts as not inline.
    expectRoundTrip("p(b#b(\"hello\"))", split(3), "p(b[id=b](span(\"hel\") span(\"lo\")))");
    // Nothing to split off: the element is still split before the text node.
    expectRoundTrip("p(b#b(\"hello\"))", split(0), "p(b[id=b](span span(\"hello\")))");
}

TEST(SplitTextNodeContainingElement, StopsWithoutAnElementParent) {
    RefPtr<Document> document = makeDocument("div");
    RefPtr<DocumentFragment> fragment = makeFragment(document.get(), "\"hello\"");
    RefPtr<Text> text = static_cast<Text*>(fragment->firstChild());
    RefPtr<EditCommand> command = SplitTextNodeContainingElementCommand::create(text, 2);
    command->apply();
    // The text split is kept and undone with the rest.
    EXPECT_EQ(serialize(fragment.get()), "\"he\" \"llo\"");
    command->unapply();
    EXPECT_EQ(serialize(fragment.get()), "\"hello\"");
    command->reapply();
    EXPECT_EQ(serialize(fragment.get()), "\"he\" \"llo\"");
}

} // namespace
