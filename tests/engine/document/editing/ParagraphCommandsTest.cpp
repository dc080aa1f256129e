// Format block, move selection, create link and remove format over contenteditable fixtures:
// the document and the selection each leaves, undo back to the document before, redo to the one
// after.
#include "core/document/css/CSSComputedStyleDeclaration.h"
#include "core/document/editing/ReplaceSelectionCommand.h"
#include "document/editing/CreateLinkCommand.h"
#include "document/editing/FormatBlockCommand.h"
#include "document/editing/MoveSelectionCommand.h"
#include "document/editing/RemoveFormatCommand.h"
#include "tests/support/ParagraphEditingRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Tessaron;
using namespace ParagraphEditing;

// Applies through the editor, then checks undo and redo; gives the markup after apply.
std::string applyUndoRedo(EditingFrame& f, const std::function<bool(Editor&)>& command) {
    const std::string before = f.markup();
    if (!command(f.editor()))
        return "refused";
    const std::string after = f.markup();
    const std::string selection = describe(f.selection());
    f.editor().undo();
    EXPECT_EQ(f.markup(), before) << "undo";
    f.editor().redo();
    EXPECT_EQ(f.markup(), after) << "redo";
    f.editor().undo();
    EXPECT_EQ(f.markup(), before) << "second undo";
    f.editor().redo();
    EXPECT_EQ(describe(f.selection()), selection) << "selection after redo";
    return after;
}

auto formatBlock(const char* tag) {
    return [tag](Editor& editor) { return editor.formatBlock(tag); };
}

constexpr const char* threeParagraphs = "div[contenteditable](p(\"one\") p(\"two\") p(\"three\"))";

TEST(FormatBlock, CaretParagraphs) {
    struct Case {
        const char* name;
        const char* fixture;
        const char* caretText; // null: the caret goes to the element with id "e", offset 0
        int offset;
        const char* expected;
        const char* selection;
    };
    const Case cases[] = {
        {"alone in its block: the block goes before it", "div[contenteditable](p(b(\"abc\")))",
         "abc", 1, "div[contenteditable=\"\"](h1(b(\"abc\") br))", "\"abc\"@1"},
        {"sharing its block: only the paragraph moves",
         "div[contenteditable](\"abc\" br \"def\" br \"ghi\")", "def", 2,
         "div[contenteditable=\"\"](\"abc\" br h1(\"def\" br) \"ghi\")", "\"def\"@2"},
        {"the last paragraph of a shared block", "div[contenteditable](\"abc\" br \"def\")", "def",
         0, "div[contenteditable=\"\"](\"abc\" br h1(\"def\" br))", "\"def\"@0"},
        {"an empty paragraph: only the block and its br", "div[contenteditable](p(\"a\") p#e)",
         nullptr, 0, "div[contenteditable=\"\"](p(\"a\") h1(br) p[id=e])", "br@0"},
        {"an empty paragraph closed by a br moves its br",
         "div[contenteditable](\"a\" br br \"b\")", nullptr, 0,
         "div[contenteditable=\"\"](\"a\" br h1(br) \"b\")", "br@0"},
        {"already in a block of the tag", "div[contenteditable](h1(\"abc\"))", "abc", 1,
         "div[contenteditable=\"\"](h1(\"abc\"))", "\"abc\"@1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingFrame f(c.fixture);
        if (c.caretText) {
            f.select(f.at(c.caretText, c.offset));
        } else {
            // The second br of the fixture, or the element named e.
            Node* target = DOMFixture::byId(f.document(), "e");
            if (!target) {
                Node* root = f.document()->documentElement();
                target = root->childNode(2);
            }
            f.select(Position(target, 0));
        }
        EXPECT_EQ(applyUndoRedo(f, formatBlock("h1")), c.expected);
        EXPECT_EQ(describe(f.selection()), c.selection);
    }
}

TEST(FormatBlock, Ranges) {
    struct Case {
        const char* name;
        const char* startText;
        int startOffset;
        const char* endText;
        int endOffset;
        const char* expected;
        const char* selection;
    };
    const Case cases[] = {
        {"over three paragraphs", "one", 1, "three", 2,
         "div[contenteditable=\"\"](h2(\"one\" br) h2(\"two\" br) h2(\"three\" br))",
         "\"one\"@1..\"three\"@2"},
        {"ending at the next paragraph's start", "one", 1, "two", 0,
         "div[contenteditable=\"\"](h2(\"one\" br) p(\"two\") p(\"three\"))",
         "\"one\"@1..\"one\"@3"},
        {"inside one paragraph", "two", 1, "two", 2,
         "div[contenteditable=\"\"](p(\"one\") h2(\"two\" br) p(\"three\"))",
         "\"two\"@1..\"two\"@2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingFrame f(threeParagraphs);
        f.select(f.at(c.startText, c.startOffset), f.at(c.endText, c.endOffset));
        EXPECT_EQ(applyUndoRedo(f, formatBlock("h2")), c.expected);
        EXPECT_EQ(describe(f.selection()), c.selection);
    }
}

TEST(FormatBlock, ChangesNothingWithoutAnEditableParagraphOrAValidName) {
    {
        EditingFrame f("div(p(\"abc\"))");
        f.select(f.at("abc", 1));
        EXPECT_EQ(applyUndoRedo(f, formatBlock("h1")), "div(p(\"abc\"))");
    }
    {
        // No enclosing block at all: the editable root is an inline element.
        EditingFrame f("span[contenteditable](\"abc\")");
        f.select(f.at("abc", 1));
        EXPECT_EQ(applyUndoRedo(f, formatBlock("h1")), "span[contenteditable=\"\"](\"abc\")");
    }
    EditingFrame f(threeParagraphs);
    f.select(f.at("two", 1));
    const std::string before = f.markup();
    // The editor refuses what is not a block tag; the command itself takes any parsable name.
    EXPECT_FALSE(f.editor().formatBlock("span"));
    for (const char* name : {"1x", "a:b:c", ":x", "x:"}) {
        RefPtr<FormatBlockCommand> command =
            FormatBlockCommand::create(f.document(), AtomicString(name));
        command->apply();
        EXPECT_EQ(f.markup(), before) << name;
        EXPECT_TRUE(command->commands().isEmpty()) << name;
    }
    RefPtr<FormatBlockCommand> prefixed =
        FormatBlockCommand::create(f.document(), AtomicString("x:pre"));
    prefixed->apply();
    EXPECT_EQ(f.markup(), "div[contenteditable=\"\"](p(\"one\") x:pre(\"two\" br) p(\"three\"))");
    EXPECT_EQ(prefixed->editingAction(), 33);
    // Asking again finds the paragraph in a block of the same name already.
    RefPtr<FormatBlockCommand> again =
        FormatBlockCommand::create(f.document(), AtomicString("pre"));
    again->apply();
    EXPECT_TRUE(again->commands().isEmpty());
}

TEST(FormatBlock, ACaretAfterTheEditableRootsLastChildStaysInside) {
    // The place after the root's last child is followed by a paragraph the user may not edit:
    // the caret's paragraph is the root's last one, and the paragraph after is left alone.
    EditingFrame f("body(div[contenteditable](p(\"ab\") div(\"g\" br)) p(\"after\"))");
    Node* root = f.document()->documentElement()->firstChild();
    f.select(Position(root, 2));
    EXPECT_EQ(applyUndoRedo(f, formatBlock("h1")),
              "body(div[contenteditable=\"\"](p(\"ab\") h1(\"g\" br)) p(\"after\"))");
}

TEST(FormatBlock, RangeLoopEndsWhenTheLastParagraphLeavesTheDocument) {
    // Moving the first paragraph into its new block takes its old block, which also held the
    // last paragraph's start: the loop stops instead of running on past the selection.
    EditingFrame f("div[contenteditable](p(\"one\") p(\"two\") ul(li(\"x\") li(\"y\")))");
    f.select(f.at("one", 0), f.at("y", 1));
    std::string after = applyUndoRedo(f, formatBlock("blockquote"));
    EXPECT_EQ(after, "div[contenteditable=\"\"](blockquote(\"one\" br) blockquote(\"two\" br) "
                     "ul(blockquote(\"x\" br) blockquote(\"y\" br)))");
}

TEST(FormatBlock, RangeStepsOverEmptyBlocksInsteadOfFormattingThemForever) {
    // An empty block gets a new block before it but stays where it is, so the paragraph after
    // the new block is the empty block again.
    EditingFrame f("div[contenteditable](p(\"one\") p#e p(\"two\") p(\"three\"))");
    f.select(f.at("one", 1), f.at("three", 1));
    EXPECT_EQ(applyUndoRedo(f, formatBlock("h3")),
              "div[contenteditable=\"\"](h3(\"one\" br) h3(br) p[id=e] h3(\"two\" br) "
              "h3(\"three\" br))");
}

TEST(MoveSelection, DestinationOffsetInTheSameTextNode) {
    struct Case {
        int start;
        const char* startIn;
        int end;
        int destination;
        const char* expected;
    };
    // The selection runs from `start` (in the text named by startIn) to `end` in "abcdefgh";
    // the destination lies in "abcdefgh" too, and the fragment is "Q".
    const Case cases[] = {
        {1, "abcdefgh", 3, 6, "p(\"xy\" \"adef\" \"Q\" \"gh\")"}, // 6 - 3 + 1
        // At the selection's end: where the selection was, before what followed it.
        {1, "abcdefgh", 3, 3, "p(\"xy\" \"a\" \"Q\" \"defgh\")"},
        {1, "abcdefgh", 3, 1, "p(\"xy\" \"a\" \"Q\" \"defgh\")"},
        {1, "xy", 2, 5, "p(\"x\" \"cde\" \"Q\" \"fgh\")"}, // start elsewhere: 5 - 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        EditingFrame f("div[contenteditable](p(\"xy\" \"abcdefgh\"))");
        Text* text = f.text("abcdefgh");
        f.select(Position(f.text(c.startIn), c.start), Position(text, c.end));
        RefPtr<DocumentFragment> fragment = DOMFixture::makeFragment(f.document(), "\"Q\"");
        Position destination(text, c.destination);
        std::string after = applyUndoRedo(
            f, [&](Editor& editor) { return editor.moveSelection(fragment, destination); });
        EXPECT_EQ(after, std::string("div[contenteditable=\"\"](") + c.expected + ")");
    }
}

TEST(MoveSelection, ContentMovesAndTheReplaceStepIsRecorded) {
    EditingFrame f(threeParagraphs);
    f.select(f.at("two", 0), f.at("two", 3));
    RefPtr<DocumentFragment> fragment = DOMFixture::makeFragment(f.document(), "b(\"two\")");
    RefPtr<MoveSelectionCommand> command =
        MoveSelectionCommand::create(fragment, f.at("three", 5), false);
    EXPECT_EQ(command->editingAction(), 25);
    f.editor().applyCommand(command);
    // The emptied paragraph stays, as deleting a paragraph's whole content leaves it.
    EXPECT_EQ(f.markup(), "div[contenteditable=\"\"](p(\"one\") p p(\"three\" b(\"two\")))");
    EXPECT_EQ(describe(f.selection()), "p@1..p@2");
    ASSERT_FALSE(command->commands().isEmpty());
    EXPECT_EQ(command->commands().last()->editingAction(), 27);
}

TEST(MoveSelection, IntoANodeTheDeletionRemoves) {
    // The destination's paragraph lies inside the selection: the moved content is not lost but
    // goes where the deletion left the caret.
    EditingFrame f("div[contenteditable](p(\"abc\") p(\"def\") p(\"ghi\"))");
    f.select(f.at("abc", 1), f.at("ghi", 1));
    RefPtr<DocumentFragment> fragment = DOMFixture::makeFragment(f.document(), "\"Q\"");
    Position destination = f.at("def", 1);
    std::string after = applyUndoRedo(
        f, [&](Editor& editor) { return editor.moveSelection(fragment, destination); });
    EXPECT_EQ(after, "div[contenteditable=\"\"](p(\"a\" \"Q\" \"hi\"))");
}

TEST(MoveSelection, WithoutADestinationNodeNothingHappens) {
    EditingFrame f(threeParagraphs);
    f.select(f.at("one", 0), f.at("one", 2));
    RefPtr<MoveSelectionCommand> command = MoveSelectionCommand::create(
        DOMFixture::makeFragment(f.document(), "\"Q\""), Position(), false);
    command->setEndingSelection(f.selection());
    command->apply();
    EXPECT_EQ(f.markup(), EditingFrame(threeParagraphs).markup());
    EXPECT_TRUE(command->commands().isEmpty());
}

TEST(CreateLink, AtACaretAndOverARange) {
    {
        EditingFrame f("div[contenteditable](p(\"abc\"))");
        f.select(f.at("abc", 1));
        std::string after =
            applyUndoRedo(f, [](Editor& editor) { return editor.createLink("http://x/"); });
        EXPECT_EQ(after, "div[contenteditable=\"\"](p(\"a\" a[href=http://x/](\"http://x/\") "
                         "\"bc\"))");
        EXPECT_EQ(describe(f.selection()), "p@1..p@2");
    }
    {
        EditingFrame f("div[contenteditable](p(\"abc\" b(\"de\")) p(\"fg\"))");
        f.select(f.at("abc", 1), f.at("fg", 1));
        std::string after = applyUndoRedo(f, [](Editor& editor) { return editor.createLink("u"); });
        EXPECT_EQ(after, "div[contenteditable=\"\"](p(\"a\" a[href=u](\"bc\" b(\"de\"))) "
                         "p(a[href=u](\"f\") \"g\"))");
    }
    {
        EditingFrame f("div[contenteditable](p(\"abc\"))");
        RefPtr<CreateLinkCommand> command = CreateLinkCommand::create(f.document(), "u");
        EXPECT_EQ(command->editingAction(), 31);
        command->apply(); // no selection
        EXPECT_TRUE(command->commands().isEmpty());
    }
}

TEST(CreateLink, PartlySelectedLinksArePushedDown) {
    EditingFrame f("div[contenteditable](p(a[href=old](\"abcd\") \"ef\"))");
    f.select(f.at("abcd", 2), f.at("ef", 1));
    std::string after = applyUndoRedo(f, [](Editor& editor) { return editor.createLink("new"); });
    EXPECT_EQ(after, "div[contenteditable=\"\"](p(a[href=old](\"ab\") a[href=new](\"cd\" \"e\") "
                     "\"f\"))");
}

TEST(RemoveFormat, TypesThePlainTextInTheRootStyle) {
    EditingFrame f("div[contenteditable style=\"color: red; margin: 0\"]"
                   "(p(b(\"bold\") i(\" it\")) p(\"next\"))");
    f.select(f.at("bold", 0), f.at(" it", 3));
    std::string after = applyUndoRedo(f, [](Editor& editor) { return editor.removeFormat(); });
    EXPECT_EQ(after, "div[contenteditable=\"\" style=\"color: red; margin: 0\"]"
                     "(p(span[style=\"color: red;\"](\"bold it\")) p(\"next\"))");
    EXPECT_EQ(describe(f.selection()), "p@0..p@1");
    ASSERT_TRUE(f.frame()->typingStyle());
    EXPECT_EQ(DOMFixture::utf8(f.frame()->typingStyle()->cssText()), "color: red;");
}

TEST(RemoveFormat, OverParagraphsJoinsThem) {
    EditingFrame f("div[contenteditable](p(b(\"ab\")) p(i(\"cd\") \"ef\"))");
    f.select(f.at("ab", 1), f.at("cd", 1));
    std::string after = applyUndoRedo(f, [](Editor& editor) { return editor.removeFormat(); });
    EXPECT_EQ(after, "div[contenteditable=\"\"](p(b(\"a\") \"b\" br \"c\" i(\"d\") \"ef\"))");
}

TEST(RemoveFormat, EmptyPlainTextOnlyDeletesAndLeavesLists) {
    EditingFrame f("div[contenteditable](ul(li(\"a\") li#e) p(\"x\"))");
    f.select(Position(DOMFixture::byId(f.document(), "e"), 0));
    std::string after = applyUndoRedo(f, [](Editor& editor) { return editor.removeFormat(); });
    EXPECT_EQ(after, "div[contenteditable=\"\"](ul(li(\"a\")) div(br) p(\"x\"))");
    EXPECT_FALSE(f.frame()->typingStyle());

    // A nested empty item leaves its inner list for an item of the outer one, then that list.
    EditingFrame nested("div[contenteditable](ul(li(\"a\") ul(li#e)))");
    nested.select(Position(DOMFixture::byId(nested.document(), "e"), 0));
    after = applyUndoRedo(nested, [](Editor& editor) { return editor.removeFormat(); });
    EXPECT_EQ(after, "div[contenteditable=\"\"](ul(li(\"a\")) div(br))");
}

TEST(RemoveFormat, NeedsAFrameAndAnEditableRoot) {
    EditingFrame f("div(p(b(\"ab\")))");
    f.select(f.at("ab", 0), f.at("ab", 2));
    EXPECT_EQ(applyUndoRedo(f, [](Editor& editor) { return editor.removeFormat(); }),
              "div(p(b(\"ab\")))");

    RefPtr<Document> frameless = DOMFixture::makeDocument("div[contenteditable](b(\"ab\"))");
    RefPtr<RemoveFormatCommand> command = RemoveFormatCommand::create(frameless.get());
    EXPECT_EQ(command->editingAction(), 0);
    command->apply();
    EXPECT_TRUE(command->commands().isEmpty());
}

} // namespace

namespace {

// While it lives, a crash prints the case of the round running, so that a crash is a ready
// repro too.
class CrashCasePrinter {
public:
    CrashCasePrinter() {
        s_case = &m_case;
        for (int signal : signals)
            std::signal(signal, print);
    }
    ~CrashCasePrinter() {
        for (int signal : signals)
            std::signal(signal, SIG_DFL);
        s_case = nullptr;
    }

    std::string* trace() { return &m_case; }
    void startRound(uint32_t seed, uint32_t round) {
        std::snprintf(s_round, sizeof(s_round), "\nseed %u, round %u crashed: ", seed, round);
        m_case.clear();
    }

private:
    static constexpr int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

    static void print(int signal) {
        ssize_t written = write(2, s_round, strlen(s_round));
        written = write(2, s_case->data(), s_case->size());
        written = write(2, "\n", 1);
        (void)written;
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }

    static inline const std::string* s_case = nullptr;
    static inline char s_round[64] = "";
    std::string m_case;
};

TEST(ParagraphCommands, RandomSelectionsUndoAndRedoExactly) {
    // Each round: a generated document (a small odd tree, or a page with images, rules, a pre,
    // a table, nested formatting and links) and a history of commands over generated selections,
    // with undo and redo among them, then everything undone and redone; each command checked
    // against the model of what it must leave and do (its units, lines, looks and shapes), each
    // undo and redo against the markup it must give back. A page's history runs ten to twenty
    // commands, so a round costs about 12 ms in a Debug build: 300 rounds take about as long as
    // the test took before. Longer runs of more seeds are the fuzz target's.
    constexpr uint32_t seed = 1;
    CrashCasePrinter crashes;
    for (uint32_t round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = roundBytes(seed, round);
        EditingScene::Choices choices(bytes.data(), bytes.size());
        crashes.startRound(seed, round);
        std::string failure = runRandomCommands(choices, crashes.trace());
        ASSERT_TRUE(failure.empty()) << "seed " << seed << ", round " << round << ": " << failure;
    }
}

} // namespace

namespace {

// The characters of the editable root's text nodes, in document order.
std::string rootText(EditingFrame& f) {
    std::string text;
    Node* root = f.document()->documentElement();
    for (Node* node = root; node; node = node->traverseNextNode(root)) {
        if (node->isTextNode())
            text += DOMFixture::utf8(static_cast<Text*>(node)->data());
    }
    return text;
}

TEST(DeletingCommands, EmptyingTheFirstBlockInsideAWrapperKeepsTheRest) {
    // The merge removes the emptied second paragraph; the wrapper, which then held only the
    // emptied first one, went with it and took the place the rest was to be joined to.
    const char* fixture = "div[contenteditable](div(p(\"one\") p(\"two\")))";
    {
        EditingFrame f(fixture);
        f.select(f.at("one", 0), f.at("two", 1));
        EXPECT_EQ(applyUndoRedo(f, [](Editor& editor) { return editor.removeFormat(); }),
                  "div[contenteditable=\"\"](div(p(\"one\" br \"t\" \"wo\")))");
    }
    {
        EditingFrame f(fixture);
        f.select(f.at("one", 0), f.at("two", 1));
        Position destination = f.at("two", 3);
        EXPECT_EQ(applyUndoRedo(f,
                                [&](Editor& editor) {
                                    return editor.moveSelection(
                                        DOMFixture::makeFragment(f.document(), "\"Q\""),
                                        destination);
                                }),
                  "div[contenteditable=\"\"](div(p(\"Q\" \"wo\")))");
    }
}

TEST(DeletingCommands, KeepEveryCharacterOutsideTheSelection) {
    // "one" opens the first block, "two" a later one; each shape of wrapper and block.
    const char* const fixtures[] = {
        "div[contenteditable](div(p(\"one\") p(\"two\")))",
        "div[contenteditable](blockquote(p(\"one\") p(\"two\")))",
        "div[contenteditable](ul(li(\"one\") li(\"two\")))",
        "div[contenteditable](ol(li(\"one\") li(\"two\")))",
        "div[contenteditable](div(h1(\"one\") p(\"two\")))",
        "div[contenteditable](p(\"one\") p(\"two\"))",
        "div[contenteditable](div(p(\"one\") p(\"x\") p(\"two\")))",
    };
    struct Command {
        const char* name;
        std::function<bool(EditingFrame&)> apply;
        // The text the command should leave, from the text before and after the selection and
        // the selected text.
        std::function<std::string(const std::string&, const std::string&, const std::string&)>
            expected;
        bool insertsQSomewhere = false;
    };
    const Command commands[] = {
        {"remove format", [](EditingFrame& f) { return f.editor().removeFormat(); },
         [](const std::string& head, const std::string& selected, const std::string& tail) {
             return head + selected + tail;
         }},
        {"move selection",
         [](EditingFrame& f) {
             return f.editor().moveSelection(DOMFixture::makeFragment(f.document(), "\"Q\""),
                                             f.at("two", 3));
         },
         // The deletion's merge takes the destination's text node when the selection ends in
         // it, and the fragment then goes where the caret was left: compared without it.
         [](const std::string& head, const std::string&, const std::string& tail) {
             return head + tail;
         },
         true},
        {"typing over it",
         [](EditingFrame& f) {
             f.editor().applyCommand(ReplaceSelectionCommand::create(
                 f.document(), DOMFixture::makeFragment(f.document(), "\"Q\"")));
             return true;
         },
         [](const std::string& head, const std::string&, const std::string& tail) {
             return head + "Q" + tail;
         }},
        {"format block", [](EditingFrame& f) { return f.editor().formatBlock("h2"); },
         [](const std::string& head, const std::string& selected, const std::string& tail) {
             return head + selected + tail;
         }},
        {"create link", [](EditingFrame& f) { return f.editor().createLink("u"); },
         [](const std::string& head, const std::string& selected, const std::string& tail) {
             return head + selected + tail;
         }},
    };
    for (const char* fixture : fixtures) {
        for (int startOffset : {0, 1}) {
            for (int endOffset : {0, 1, 3}) {
                for (const Command& command : commands) {
                    EditingFrame f(fixture);
                    SCOPED_TRACE(std::string(fixture) + " from one@" + std::to_string(startOffset) +
                                 " to two@" + std::to_string(endOffset) + ": " + command.name);
                    const std::string text = rootText(f);
                    const size_t start = text.find("one") + startOffset;
                    const size_t end = text.find("two") + endOffset;
                    f.select(f.at("one", startOffset), f.at("two", endOffset));
                    EXPECT_NE(applyUndoRedo(f, [&](Editor&) { return command.apply(f); }),
                              "refused");
                    std::string after = rootText(f);
                    if (command.insertsQSomewhere) {
                        size_t q = after.find('Q');
                        ASSERT_NE(q, std::string::npos) << f.markup();
                        after.erase(q, 1);
                    }
                    EXPECT_EQ(after,
                              command.expected(text.substr(0, start),
                                               text.substr(start, end - start), text.substr(end)))
                        << f.markup();
                }
            }
        }
    }
}

} // namespace
