// Kept places: a boundary point that every insertion, removal and text change updates, that
// stays with its node when the node is moved, goes with a child beside it when its node is removed
// but for its children, and is carried into a copy by the step that makes it.
#include "tests/support/DOMFixture.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/LivePosition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace LivePositions {
namespace {

using namespace Tessaron;
using namespace DOMFixture;

// `p#id@2` or `"text"@2`, the text found by its data.
std::string describePlace(const Position& position) {
    Node* node = position.node();
    if (!node)
        return "null";
    std::string name = node->isTextNode() ? quoted(node->nodeValue())
                                          : utf8(static_cast<Element*>(node)->localName()) + "#" +
                                                utf8(static_cast<Element*>(node)->getIDAttribute());
    return name + "@" + std::to_string(position.offset());
}

TEST(LivePosition, FollowsEveryChangeAroundIt) {
    struct Case {
        const char* what;
        const char* place; // an element's id, or "text" for the text of #b
        int offset;
        std::function<void(Document*)> change;
        const char* expected;
        EAffinity affinity = UPSTREAM;
    };
    auto element = [](Document* d, const char* id) -> Node* { return byId(d, id); };
    auto text = [](Document* d) { return static_cast<Text*>(byId(d, "b")->firstChild()); };
    auto remove = [](Node* node) {
        ExceptionCode ec = 0;
        node->parentNode()->removeChild(node, ec);
    };
    // The node's children put before it in order, then the node removed.
    auto unwrap = [](Node* node) {
        ExceptionCode ec = 0;
        while (Node* child = node->firstChild()) {
            RefPtr<Node> keep(child);
            node->removeChild(child, ec);
            node->parentNode()->insertBefore(child, node, ec);
        }
        node->parentNode()->removeChild(node, ec);
    };
    const Case cases[] = {
        {"a child inserted before it", "r", 1,
         [&](Document* d) {
             ExceptionCode ec = 0;
             element(d, "r")->insertBefore(d->createTextNode("x"), element(d, "a"), ec);
         },
         "div#r@2"},
        {"a child inserted at it goes after it", "r", 1,
         [&](Document* d) {
             ExceptionCode ec = 0;
             element(d, "r")->insertBefore(d->createTextNode("x"), element(d, "b"), ec);
         },
         "div#r@1"},
        {"a child inserted at it kept downstream goes before it", "r", 1,
         [&](Document* d) {
             ExceptionCode ec = 0;
             element(d, "r")->insertBefore(d->createTextNode("x"), element(d, "b"), ec);
         },
         "div#r@2", DOWNSTREAM},
        {"text inserted at it kept downstream goes before it", "text", 1,
         [&](Document* d) {
             ExceptionCode ec = 0;
             text(d)->insertData(1, "xy", ec);
         },
         "\"cxyde\"@3", DOWNSTREAM},
        {"a child removed before it", "r", 2, [&](Document* d) { remove(element(d, "a")); },
         "div#r@1"},
        {"text inserted before it", "text", 2,
         [&](Document* d) {
             ExceptionCode ec = 0;
             text(d)->insertData(1, "xy", ec);
         },
         "\"cxyde\"@4"},
        {"text removed around it", "text", 2,
         [&](Document* d) {
             ExceptionCode ec = 0;
             text(d)->deleteData(1, 2, ec);
         },
         "\"c\"@1"},
        {"its node moved", "text", 2,
         [&](Document* d) {
             ExceptionCode ec = 0;
             element(d, "a")->appendChild(text(d), ec);
         },
         "\"cde\"@2"},
        {"its node removed: where it was", "text", 2, [&](Document* d) { remove(element(d, "b")); },
         "div#r@1"},
        {"its node removed, then a child before that place", "b", 0,
         [&](Document* d) {
             remove(element(d, "b"));
             remove(element(d, "a"));
         },
         "div#r@0"},
        {"its node removed but for its children: with the child before it", "b", 1,
         [&](Document* d) { unwrap(element(d, "b")); }, "div#r@2"},
        {"... or the child after it, kept downstream", "b", 0,
         [&](Document* d) { unwrap(element(d, "b")); }, "div#r@1", DOWNSTREAM},
        {"... the other when there is none", "b", 0, [&](Document* d) { unwrap(element(d, "b")); },
         "div#r@1"},
        {"its node emptied and removed: where it was", "b", 1,
         [&](Document* d) {
             remove(text(d));
             remove(element(d, "b"));
         },
         "div#r@1"},
        {"carried to a copy of its part", "text", 1,
         [&](Document* d) {
             ExceptionCode ec = 0;
             RefPtr<Text> tail = text(d);
             RefPtr<Text> head = d->createTextNode("cd");
             byId(d, "b")->insertBefore(head, tail.get(), ec);
             d->carryLivePositions(tail.get(), 0, 2, head.get(), 0);
             tail->deleteData(0, 2, ec);
         },
         "\"cd\"@1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document> document = makeDocument("div#r(p#a(\"ab\") p#b(\"cde\") p#c)");
        ASSERT_TRUE(document);
        Node* node = std::string(c.place) == "text" ? text(document.get())
                                                    : element(document.get(), c.place);
        LivePosition kept(Position(node, c.offset), c.affinity);
        c.change(document.get());
        EXPECT_EQ(describePlace(kept.position()), c.expected);
    }
}

} // namespace
} // namespace LivePositions
