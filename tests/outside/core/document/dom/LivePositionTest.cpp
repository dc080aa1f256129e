// Kept places: a boundary point that every insertion, removal and text change updates, and that
// stays with its node when the node is moved.
#include "tests/support/DOMFixture.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/LivePosition.h"
#include "core/document/dom/Range.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LivePositions {
namespace {

using namespace Tessaron;
using namespace DOMFixture;

// `p#id@2` or `"text"@2`, the text found by its data.
std::string describePlace(const Position& position) {
    Node* node = position.node();
    // A position without a node reads "null", so the two casts below have a node to work on.
    if (!node)
        return "null";
    // Whatever isn't a text node is cast to Element with no check, so only places in text or in
    // elements may be passed in. For text the offset counts characters, for an element it counts
    // children.
    std::string name = node->isTextNode() ? quoted(node->nodeValue())
                                          : utf8(static_cast<Element*>(node)->localName()) + "#" +
                                                utf8(static_cast<Element*>(node)->getIDAttribute());
    return name + "@" + std::to_string(position.offset());
}

// Each row sets one place, makes one change and reads the place again. The place is written as
// node and offset both before and after, so a row shows either the offset shifting or the node
// being replaced by its parent.
TEST(LivePosition, FollowsEveryChangeAroundIt) {
    struct Case {
        const char* what;
        const char* place; // an element's id, or "text" for the text of #b
        int offset;
        std::function<void(Document*)> change;
        const char* expected;
        // Rows that leave this out are kept upstream. It matters when something is inserted
        // exactly at the place: upstream stays before the new content, downstream ends up after
        // it.
        EAffinity affinity = UPSTREAM;
    };
    auto element = [](Document* d, const char* id) -> Node* { return byId(d, id); };
    // The text is looked up through #b on each call, so it must be fetched before a change takes
    // it out of #b or takes #b out of the document.
    auto text = [](Document* d) { return static_cast<Text*>(byId(d, "b")->firstChild()); };
    // The node must have a parent, as the removal goes through it.
    auto remove = [](Node* node) {
        ExceptionCode ec = 0;
        node->parentNode()->removeChild(node, ec);
    };
    const Case cases[] = {
        {"a child inserted before it", "r", 1,
         [&](Document* d) {
             ExceptionCode ec = 0;
             // The new child goes in at index 0, below the place at 1, so the place moves up to 2
             // and is still between #a and #b.
             element(d, "r")->insertBefore(d->createTextNode("x"), element(d, "a"), ec);
         },
         "div#r@2"},
        {"a child inserted at it goes after it", "r", 1,
         [&](Document* d) {
             ExceptionCode ec = 0;
             // Inserting before #b is inserting at index 1, exactly where the place is. Kept
             // upstream, it holds offset 1 and the new text follows it.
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
             // Two characters go in at offset 1, right at the place, and downstream carries it
             // past them: 1 + 2 = 3.
             text(d)->insertData(1, "xy", ec);
         },
         "\"cxyde\"@3", DOWNSTREAM},
        {"a child removed before it", "r", 2, [&](Document* d) { remove(element(d, "a")); },
         "div#r@1"},
        {"text inserted before it", "text", 2,
         [&](Document* d) {
             ExceptionCode ec = 0;
             // The insertion at 1 is below the place at 2, so affinity plays no part and the
             // offset grows by the inserted length to 4.
             text(d)->insertData(1, "xy", ec);
         },
         "\"cxyde\"@4"},
        {"text removed around it", "text", 2,
         [&](Document* d) {
             ExceptionCode ec = 0;
             // Characters 1 and 2 go, which takes in the place at 2. It falls back to where the
             // removed stretch began, offset 1.
             text(d)->deleteData(1, 2, ec);
         },
         "\"c\"@1"},
        {"its node moved", "text", 2,
         [&](Document* d) {
             ExceptionCode ec = 0;
             // Appending a node that already has a parent takes it out of #b first. The place must
             // come through that step still on the text, not be left behind in #b.
             element(d, "a")->appendChild(text(d), ec);
         },
         "\"cde\"@2"},
        {"its node removed: where it was", "text", 2, [&](Document* d) { remove(element(d, "b")); },
         "div#r@1"},
        {"its node removed, then a child before that place", "b", 0,
         [&](Document* d) {
             // Removing #b turns the place b@0 into r@1, the index #b had. Removing #a, at index
             // 0, then lowers it to r@0, which shows that a place handed to the parent goes on
             // being updated.
             remove(element(d, "b"));
             remove(element(d, "a"));
         },
         "div#r@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree for each row keeps one row's change from reaching the next.
        RefPtr<Document> document = makeDocument("div#r(p#a(\"ab\") p#b(\"cde\") p#c)");
        ASSERT_TRUE(document);
        Node* node = std::string(c.place) == "text" ? text(document.get())
                                                    : element(document.get(), c.place);
        // The place must be set up before the change runs, since it follows only what happens
        // while it exists.
        LivePosition kept(Position(node, c.offset), c.affinity);
        c.change(document.get());
        EXPECT_EQ(describePlace(kept.position()), c.expected);
    }
}

// Content moved by copying it: the places inside the copied part go into the copy, and stand
// where the original was until the copy is in the document.
TEST(LivePosition, FollowsWhatIsCopiedIntoTheCopy) {
    RefPtr<Document> document = makeDocument("div#r(p#a(\"ab\") p#b(\"cde\" b#i(\"fg\")) p#c)");
    ASSERT_TRUE(document);
    Document* d = document.get();
    Node* text = byId(d, "b")->firstChild();
    Node* bold = byId(d, "i");
    struct Kept {
        const char* what;
        Position place;
        EAffinity affinity;
        const char* whileOut;
        const char* inCopy;
    };
    // The copied range runs from offset 1 in "cde" to the end of #b, so it holds "de" and the
    // whole of #i. The last two columns give each place after the originals are gone, and again
    // after the copy has been put into #c.
    const Kept cases[] = {
        {"in copied text", Position(text, 2), UPSTREAM, "\"c\"@1", "\"de\"@1"},
        {"in a node copied whole", Position(bold->firstChild(), 1), UPSTREAM, "p#b@1", "\"fg\"@1"},
        {"among copied children, kept downstream: before the next copy", Position(byId(d, "b"), 1),
         DOWNSTREAM, "p#b@1", "p#c@1"},
        {"at the end of the copied children: after the last copy", Position(byId(d, "b"), 2),
         UPSTREAM, "p#b@1", "p#c@2"},
        {"at the start of the copied part", Position(text, 1), UPSTREAM, "\"c\"@1", "\"de\"@0"},
        {"in text before the copied part: stays", Position(text, 0), UPSTREAM, "\"c\"@0",
         "\"c\"@0"},
        {"outside the range: stays", Position(byId(d, "a"), 1), UPSTREAM, "p#a@1", "p#a@1"},
    };
    // Each kept place is allocated on its own, so its address stays the same while the vector
    // grows.
    std::vector<std::unique_ptr<LivePosition>> kept;
    for (const Kept& c : cases)
        kept.push_back(std::make_unique<LivePosition>(c.place, c.affinity));

    NodeCopies copies;
    // Both ends lie within #b, so the fragment gets the text "de" and a copy of #i directly,
    // without a copy of #b around them. The copies filled in here tie the originals to their
    // counterparts.
    RefPtr<DocumentFragment> fragment =
        Range::create(d, Position(text, 1), Position(byId(d, "b"), 2))->cloneContents(&copies);
    // This has to come before the originals are removed, while the places still point into them.
    // Afterwards "cde"@2 would already have become "c"@1, and its offset in the copied text could
    // not be told.
    d->carryLivePositionsIntoCopies(copies);
    ExceptionCode ec = 0;
    // Only "c" is left of the text, so the places at 1 and 2 both read 1 for now.
    static_cast<Text*>(text)->deleteData(1, 2, ec);
    // #i was child 1 of #b, so a place inside it, and the one after it at b@2, both come to b@1.
    byId(d, "b")->removeChild(bold, ec);
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(describePlace(kept[i]->position()), cases[i].whileOut) << cases[i].what;
    // #c was empty, so the copied text becomes its child 0 and the copied #i its child 1. Places
    // in the text lose the one character that was not copied: 2 becomes 1 and 1 becomes 0. The
    // place between the two children becomes c@1 and the one after them c@2.
    byId(d, "c")->appendChild(fragment, ec);
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(describePlace(kept[i]->position()), cases[i].inCopy) << cases[i].what;
}

} // namespace
} // namespace LivePositions
