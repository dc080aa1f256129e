// The editing primitives: every kind over random scenes (undo restores, redo repeats), the cases
// at their edges in one table, and what the table cannot show (the nodes redo puts back, markers,
// nodes moved behind a command's back).
#include "tests/support/EditingScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using namespace Tessaron;
using namespace DOMFixture;

// Applies, undoes and redoes editing commands on small documents and compares the serialized
// markup after each step. Random scenes get their choices from seeded bytes, while the fixed cases
// find their nodes by id and build the command through a Maker, a function called only once its
// document exists. The steps run in the order apply, unapply, reapply, since each works on the
// state the one before it left. The later tests look at what markup cannot show: which node object
// came back, who keeps it alive and where its markers went.
std::vector<uint8_t> seededBytes(unsigned seed, size_t size = 64) {
    // The standard fixes the output of mt19937 for a given seed, so a failing seed gives the same
    // bytes on every run.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// For every kind, primitives and composite steps alike: apply then undo gives back the scene
// (also when apply did nothing), redo gives the scene after apply, and a second undo gives back the
// scene again. Links stay consistent throughout.
TEST(EditingProperties, UndoRestoresAndRedoRepeats) {
    for (unsigned kind = 0; kind < EditingScene::KindCount; ++kind) {
        for (unsigned seed = 0; seed < 150; ++seed) {
            // The kind is part of the seed, so two kinds with the same seed number start from
            // different bytes: kind 3 with seed 2 uses 2 * 31 + 3 = 65.
            std::vector<uint8_t> bytes = seededBytes(seed * 31 + kind);
            EditingScene::Choices choices(bytes.data(), bytes.size());
            EditingScene::Scene scene(choices);
            // The kind comes from the loop and not from the bytes, so each kind gets its 150 seeds
            // whatever the bytes hold.
            RefPtr<EditCommand> command = scene.makeCommand(choices, kind);
            SCOPED_TRACE(std::string(EditingScene::kindName(kind)) + " seed " +
                         std::to_string(seed));
            // Taken after the command is made and just before it is applied, so this is the state
            // that undo has to restore.
            const std::string before = scene.serialize();
            command->apply();
            const std::string applied = scene.serialize();
            // ASSERT ends the whole test at the first failure. The trace then names the one kind
            // and seed to look at.
            ASSERT_TRUE(scene.linksConsistent());
            command->unapply();
            ASSERT_EQ(scene.serialize(), before);
            ASSERT_TRUE(scene.linksConsistent());
            command->reapply();
            ASSERT_EQ(scene.serialize(), applied);
            // The second undo shows that redo leaves the command ready to be undone again, not
            // just the markup looking right.
            command->unapply();
            ASSERT_EQ(scene.serialize(), before);
            ASSERT_TRUE(scene.linksConsistent());
        }
    }
}

// A missing id is recorded as a failure but the null pointer is still returned, and text below
// dereferences it, so ids must match the fixture.
Element* element(Document* document, const char* id) {
    Element* found = byId(document, id);
    EXPECT_TRUE(found) << id;
    return found;
}

// The index counts child nodes of every kind, not only texts: in p("ab" b "cd") the text "cd" has
// index 2.
Text* text(Document* document, const char* id, unsigned index = 0) {
    Node* child = element(document, id)->childNode(index);
    EXPECT_TRUE(child && child->isTextNode()) << id << " " << index;
    return static_cast<Text*>(child);
}

using Maker = std::function<RefPtr<EditCommand>(Document*)>;

// Apply gives `applied`; undo gives back the fixture; redo gives `applied` again.
TEST(EditingPrimitives, EdgeCases) {
    // The attribute cases capture this reference by reference and run only in the loop below, so
    // it has to live as long as the table does.
    const QualifiedName& title = HTMLNames::titleAttr;
    const struct {
        const char* what;
        const char* fixture;
        Maker make;
        // Null means that apply must change nothing. Text offsets are limited to the length, so 99
        // on "hello" acts as 5 and leaves "hello" and an empty text, while 0 and negative offsets
        // do nothing. Offsets count UTF-16 units: the emoji takes two, so offset 2 falls right
        // behind it and before the x.
        const char* applied;
    } cases[] = {
        {"split at the first child leaves an empty clone", "div(p#p(\"a\" b))",
         [](Document* d) { return SplitElementCommand::create(element(d, "p"), text(d, "p")); },
         "div(p[id=p] p[id=p](\"a\" b))"},
        {"split moves the children in front", "div(p#p(\"a\" b#b \"c\"))",
         [](Document* d) { return SplitElementCommand::create(element(d, "p"), element(d, "b")); },
         "div(p[id=p](\"a\") p[id=p](b[id=b] \"c\"))"},
        {"split at a node that is no child", "div#d(p#p(\"a\") b#b)",
         [](Document* d) { return SplitElementCommand::create(element(d, "p"), element(d, "b")); },
         nullptr},
        {"split of the document element", "p#p(\"a\" b#b)",
         [](Document* d) { return SplitElementCommand::create(element(d, "p"), element(d, "b")); },
         nullptr},
        {"merge of adjacent elements", "div(b#x(\"1\" i) b#y(\"2\"))",
         [](Document* d) {
             // The second element survives, as the id y in the result shows, and the children of
             // the first go in front of its own.
             return MergeIdenticalElementsCommand::create(element(d, "x"), element(d, "y"));
         },
         "div(b[id=y](\"1\" i \"2\"))"},
        {"merge into an empty element", "div(b#x(\"1\" i) b#y)",
         [](Document* d) {
             return MergeIdenticalElementsCommand::create(element(d, "x"), element(d, "y"));
         },
         "div(b[id=y](\"1\" i))"},
        {"merge of elements apart", "div(b#x(\"1\") i b#y(\"2\"))",
         [](Document* d) {
             // The i element stands between the two, so they are not adjacent siblings and nothing
             // is merged.
             return MergeIdenticalElementsCommand::create(element(d, "x"), element(d, "y"));
         },
         nullptr},
        {"merge in the wrong order", "div(b#x(\"1\") b#y(\"2\"))",
         [](Document* d) {
             // Adjacent is not enough: the first argument has to come directly before the second
             // in the tree.
             return MergeIdenticalElementsCommand::create(element(d, "y"), element(d, "x"));
         },
         nullptr},
        {"wrap", "p#p(\"a\" b)",
         [](Document* d) { return WrapContentsInDummySpanCommand::create(element(d, "p")); },
         "p[id=p](span(\"a\" b))"},
        {"wrap of an empty element", "div(p#p)",
         [](Document* d) { return WrapContentsInDummySpanCommand::create(element(d, "p")); },
         "div(p[id=p](span))"},
        {"split text", "p#p(\"hello\")",
         [](Document* d) { return SplitTextNodeCommand::create(text(d, "p"), 2); },
         "p[id=p](\"he\" \"llo\")"},
        {"split text at 0", "p#p(\"hello\")",
         [](Document* d) { return SplitTextNodeCommand::create(text(d, "p"), 0); }, nullptr},
        {"split text at a negative offset", "p#p(\"hello\")",
         [](Document* d) { return SplitTextNodeCommand::create(text(d, "p"), -3); }, nullptr},
        {"split text past its end splits at the end", "p#p(\"hello\")",
         [](Document* d) { return SplitTextNodeCommand::create(text(d, "p"), 99); },
         "p[id=p](\"hello\" \"\")"},
        {"split text counts UTF-16 units", "p#p(\"\xF0\x9F\x98\x80x\")",
         [](Document* d) { return SplitTextNodeCommand::create(text(d, "p"), 2); },
         "p[id=p](\"\xF0\x9F\x98\x80\" \"x\")"},
        {"remove a last child", "div(p#p \"t\" b#b)",
         [](Document* d) { return RemoveNodeCommand::create(element(d, "b")); },
         "div(p[id=p] \"t\")"},
        {"remove a middle child", "div(p#p(\"t\") b#b)",
         [](Document* d) { return RemoveNodeCommand::create(element(d, "p")); }, "div(b[id=b])"},
        {"remove a node without a parent", "div",
         [](Document* d) { return RemoveNodeCommand::create(d); }, nullptr},
        {"join", "p#p(\"ab\" \"cd\")",
         [](Document* d) { return JoinTextNodesCommand::create(text(d, "p"), text(d, "p", 1)); },
         "p[id=p](\"abcd\")"},
        {"join of text apart", "p#p(\"ab\" b \"cd\")",
         [](Document* d) { return JoinTextNodesCommand::create(text(d, "p"), text(d, "p", 2)); },
         nullptr},
        {"join of a detached first node", "p#p(\"cd\")",
         [](Document* d) {
             // The new text node has no parent, so it cannot be the sibling in front of "cd".
             return JoinTextNodesCommand::create(d->createTextNode("ab"), text(d, "p"));
         },
         nullptr},
        {"set an absent attribute", "p#p",
         [&](Document* d) {
             // Undo has to take the attribute away again. One left behind with an empty value
             // would differ from the fixture's markup.
             return SetNodeAttributeCommand::create(element(d, "p"), title, AtomicString("v"));
         },
         "p[id=p title=v]"},
        {"change an attribute", "p#p[title=a lang=en]",
         [&](Document* d) {
             // The changed attribute keeps its place in front of lang, both after apply and after
             // undo.
             return SetNodeAttributeCommand::create(element(d, "p"), title, AtomicString("b"));
         },
         "p[id=p title=b lang=en]"},
        {"set an attribute to null removes it", "p#p[title=a]",
         [&](Document* d) {
             // A null value means removal and not an empty attribute, and undo brings back
             // title=a.
             return SetNodeAttributeCommand::create(element(d, "p"), title, AtomicString());
         },
         "p[id=p]"},
        {"null arguments: split element", "p#p(\"a\")",
         [](Document*) { return SplitElementCommand::create(nullptr, nullptr); }, nullptr},
        {"null arguments: merge", "p#p(\"a\")",
         [](Document*) { return MergeIdenticalElementsCommand::create(nullptr, nullptr); },
         nullptr},
        {"null arguments: wrap", "p#p(\"a\")",
         [](Document*) { return WrapContentsInDummySpanCommand::create(nullptr); }, nullptr},
        {"null arguments: split text", "p#p(\"a\")",
         [](Document*) { return SplitTextNodeCommand::create(nullptr, 1); }, nullptr},
        {"null arguments: remove", "p#p(\"a\")",
         [](Document*) { return RemoveNodeCommand::create(nullptr); }, nullptr},
        {"null arguments: join", "p#p(\"a\")",
         [](Document*) { return JoinTextNodesCommand::create(nullptr, nullptr); }, nullptr},
        {"null arguments: set attribute", "p#p(\"a\")",
         [&](Document*) {
             return SetNodeAttributeCommand::create(nullptr, title, AtomicString("v"));
         },
         nullptr},
        {"null arguments: split element, child", "p#p(\"a\")",
         [](Document* d) { return SplitElementCommand::create(element(d, "p"), nullptr); },
         nullptr},
        {"null arguments: merge, second", "div(p#p(\"a\"))",
         [](Document* d) {
             // The valid first argument shows that the missing second one is enough to stop the
             // command.
             return MergeIdenticalElementsCommand::create(element(d, "p"), nullptr);
         },
         nullptr},
        {"null arguments: join, second", "p#p(\"a\")",
         [](Document* d) { return JoinTextNodesCommand::create(text(d, "p"), nullptr); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh document, so one command's changes cannot reach the next row.
        RefPtr<Document> document = makeDocument(c.fixture);
        ASSERT_TRUE(document);
        const std::string before = serialize(document.get());
        RefPtr<EditCommand> command = c.make(document.get());
        command->apply();
        const std::string applied = serialize(document.get());
        // The choice between the two is made before any string is built from c.applied, as a
        // std::string cannot be made from a null pointer.
        EXPECT_EQ(applied, c.applied ? c.applied : before);
        command->unapply();
        EXPECT_EQ(serialize(document.get()), before);
        command->reapply();
        // Redo is held to what apply really gave, so a wrong result from apply is not reported a
        // second time here as a fault of redo.
        EXPECT_EQ(serialize(document.get()), applied);
        EXPECT_TRUE(EditingScene::linksConsistent(document.get()));
    }
}

// The node an apply makes is the one every redo puts back, so that the recorded steps of a later
// command that moved or removed it still apply to it.
TEST(EditingPrimitives, RedoPutsBackTheNodeTheFirstApplyMade) {
    const struct {
        const char* what;
        Maker make;
        // The place depends on the command: the clone of a split element goes in front of p, the
        // split-off text becomes the first child of p, and the wrapping span is its only child.
        std::function<Node*(Element*)> made; // the node the apply made, from the p
        const char* applied;
    } cases[] = {
        {"split element",
         [](Document* d) { return SplitElementCommand::create(element(d, "p"), element(d, "b")); },
         [](Element* p) { return p->previousSibling(); }, "div(p[id=p](\"a\") p[id=p](b[id=b]))"},
        {"split text", [](Document* d) { return SplitTextNodeCommand::create(text(d, "p"), 1); },
         [](Element* p) { return p->firstChild(); }, "div(p[id=p](\"a\" \"\" b[id=b]))"},
        {"wrap",
         [](Document* d) { return WrapContentsInDummySpanCommand::create(element(d, "p")); },
         [](Element* p) { return p->lastChild(); }, "div(p[id=p](span(\"a\" b[id=b])))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document> document = makeDocument("div(p#p(\"a\" b#b))");
        // In all three cases p itself stays in the tree, so it serves as the fixed point from
        // which the made node is found.
        RefPtr<Element> p = element(document.get(), "p");
        RefPtr<EditCommand> command = c.make(document.get());
        command->apply();
        EXPECT_EQ(serialize(document.get()), c.applied);
        // Holding a reference keeps the node's memory from being reused, so the pointer comparison
        // after redo cannot match a new node that happens to sit at the same address.
        RefPtr<Node> made = c.made(p.get());
        // The second round shows that the node is still kept after a redo, not just after the
        // first apply.
        for (int round = 0; round < 2; ++round) {
            command->unapply();
            // Undo takes the made node out of the tree, but the node itself lives on for the redo.
            EXPECT_FALSE(made->parentNode());
            EXPECT_EQ(serialize(document.get()), "div(p[id=p](\"a\" b[id=b]))");
            command->reapply();
            EXPECT_EQ(c.made(p.get()), made.get());
            EXPECT_EQ(serialize(document.get()), c.applied);
        }
    }
}

// A kept node that something else has since put in the tree is left where it is: redo makes a
// new one, as the first apply did.
TEST(EditingPrimitives, RedoLeavesAKeptNodePlacedElsewhere) {
    RefPtr<Document> document = makeDocument("div#d(p#p(\"x\" b#b) p#q(\"ab\") i#i)");
    RefPtr<Element> p = element(document.get(), "p");
    // The split puts a clone holding "x" in front of p, and p keeps b.
    RefPtr<EditCommand> splitElement = SplitElementCommand::create(p, element(document.get(), "b"));
    splitElement->apply();
    RefPtr<Node> clone = p->previousSibling();
    RefPtr<Text> ab = text(document.get(), "q");
    // Splitting "ab" at 1 puts a new text "a" in front, while the original node goes on as "b".
    RefPtr<EditCommand> splitText = SplitTextNodeCommand::create(ab, 1);
    splitText->apply();
    RefPtr<Node> head = ab->previousSibling();
    // Undone in the reverse of the order applied, and redone below in the order applied, so that
    // each command meets the tree it expects.
    splitText->unapply();
    splitElement->unapply();
    ExceptionCode ec = 0;
    // Both kept nodes now have a parent again. The clone is empty, because undo gave "x" back to
    // p, but the text node still holds its "a".
    element(document.get(), "i")->appendChild(clone, ec);
    element(document.get(), "i")->appendChild(head, ec);
    splitElement->reapply();
    splitText->reapply();
    EXPECT_EQ(serialize(document.get()),
              "div[id=d](p[id=p](\"x\") p[id=p](b[id=b]) p[id=q](\"a\" \"b\") "
              "i[id=i](p[id=p] \"a\"))");
    // The markup alone would not tell a new node from the kept one, so the pointers are compared
    // too.
    EXPECT_NE(p->previousSibling(), clone.get());
    EXPECT_NE(ab->previousSibling(), head.get());
    EXPECT_TRUE(EditingScene::linksConsistent(document.get()));
}

// Nodes taken out stay alive through the command alone.
TEST(EditingPrimitives, CommandsKeepTheirNodesAlive) {
    RefPtr<Document> document = makeDocument("div#d(p(\"a\" b(\"c\")))");
    // No local pointer holds the removed element. Once apply has taken it out of the tree, the
    // command's own reference has to keep it.
    RefPtr<EditCommand> remove =
        RemoveNodeCommand::create(element(document.get(), "d")->firstChild());
    remove->apply();
    EXPECT_EQ(serialize(document.get()), "div[id=d]");
    // Only the top node was detached. Its text and its b stayed attached below it, so putting that
    // one node back restores the whole subtree.
    remove->unapply();
    EXPECT_EQ(serialize(document.get()), "div[id=d](p(\"a\" b(\"c\")))");
}

TEST(EditingPrimitives, JoinUndoLeavesAFirstNodePutElsewhere) {
    RefPtr<Document> document = makeDocument("div(p#p(\"ab\" \"cd\") p#q)");
    // Held here because join takes the first node out of the tree, and the test still needs it
    // afterwards.
    RefPtr<Text> first = text(document.get(), "p");
    RefPtr<EditCommand> join = JoinTextNodesCommand::create(first, text(document.get(), "p", 1));
    join->apply();
    ExceptionCode ec = 0;
    // The joined text sits in the second node, and the first still carries its own "ab", which is
    // why those letters now appear twice.
    element(document.get(), "q")->appendChild(first, ec);
    const std::string moved = serialize(document.get());
    EXPECT_EQ(moved, "div(p[id=p](\"abcd\") p[id=q](\"ab\"))");
    // Undo is all or nothing: as the first node has a parent elsewhere, it is not moved back, and
    // "abcd" is not cut down to "cd" either.
    join->unapply();
    EXPECT_EQ(serialize(document.get()), moved);
}

TEST(EditingPrimitives, SplitTextCopiesMarkersOfThePrefix) {
    using Marker = DocumentMarker;
    const struct {
        int offset;
        // Markers are cut to the prefix. With spelling at 1 to 3 and grammar at 3 to 5, offset 2
        // leaves spelling 1 to 2 and no grammar, offset 4 leaves spelling whole and grammar 3 to
        // 4, and 99 acts as 5 and keeps both whole.
        std::vector<Marker> prefixMarkers;
    } cases[] = {
        {2, {{Marker::Spelling, 1, 2}}},
        {4, {{Marker::Spelling, 1, 3}, {Marker::Grammar, 3, 4}}},
        {99, {{Marker::Spelling, 1, 3}, {Marker::Grammar, 3, 5}}},
    };
    for (const auto& c : cases) {
        RefPtr<Document> document = makeDocument("p#p(\"hello\")");
        RefPtr<Text> node = text(document.get(), "p");
        node->addMarker({Marker::Spelling, 1, 3});
        node->addMarker({Marker::Grammar, 3, 5});
        RefPtr<EditCommand> split = SplitTextNodeCommand::create(node, c.offset);
        split->apply();
        Node* prefix = node->previousSibling();
        // The cast below needs a text node, so the test stops here if the split made none.
        ASSERT_TRUE(prefix && prefix->isTextNode());
        const auto& markers = static_cast<Text*>(prefix)->markers();
        EXPECT_EQ(std::vector<Marker>(markers.begin(), markers.end()), c.prefixMarkers) << c.offset;
        // Undo hands the prefix's markers back to the node.
        size_t held = node->markers().size();
        split->unapply();
        // Undo adds the returned markers to the node's own and does not merge pieces of one
        // marker, so the two counts simply add up.
        EXPECT_EQ(node->markers().size(), held + c.prefixMarkers.size());
    }
}

} // namespace
