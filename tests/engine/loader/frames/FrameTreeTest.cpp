/*
 * Checks a frame tree with frames that buildFrames makes from short strings, where parentheses
 * hold children: main(a b) is a main frame with two. The cases cover child links and removal,
 * walks with and without a bound or wrap, parent and top, names for new children and the search
 * for a target. childNames and expectConsistentLinks read the links back after changes, while
 * RandomTree keeps a plain model of the same tree to compare walks with. Cases build their own
 * Page objects, which must outlive the raw Frame pointers.
 */
#include "tests/engine/loader/PageFixture.h"
#include "tests/support/TestStrings.h"

#include <map>
#include <random>

using namespace Tessaron;
using namespace PageFixture;

namespace {

std::vector<std::string> childNames(const Frame* frame) {
    std::vector<std::string> names;
    for (Frame* child = frame->tree()->firstChild(); child; child = child->tree()->nextSibling())
        names.push_back(frameName(child));
    return names;
}

// The links of every child agree with their neighbours and with the parent's ends and count.
void expectConsistentLinks(const Frame* parent) {
    // One forward pass checks both directions: previous trails by one child, so for a, b, c the
    // backward links must read null, a, b. A childless parent leaves previous null and count 0, so
    // lastChild must be null too.
    const FrameTree* tree = parent->tree();
    Frame* previous = nullptr;
    unsigned count = 0;
    for (Frame* child = tree->firstChild(); child; child = child->tree()->nextSibling()) {
        EXPECT_EQ(child->tree()->parent(), parent);
        EXPECT_EQ(child->tree()->previousSibling(), previous);
        previous = child;
        ++count;
    }
    EXPECT_EQ(tree->lastChild(), previous);
    EXPECT_EQ(tree->childCount(), count);
}

TEST(FrameTreeTest, AppendAndIndexChildren) {
    Page page;
    Frame* main = buildFrames(page, "main(a b c)");
    expectConsistentLinks(main);
    EXPECT_EQ(childNames(main), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(frameName(main->tree()->child(0u)), "a");
    EXPECT_EQ(frameName(main->tree()->child(2u)), "c");
    EXPECT_EQ(main->tree()->child(3u), nullptr);
    EXPECT_EQ(main->tree()->child(5u), nullptr);
    EXPECT_EQ(frameName(main->tree()->child(AtomicString("b"))), "b");
    EXPECT_EQ(main->tree()->child(AtomicString("main")), nullptr);
}

TEST(FrameTreeTest, RemoveChildClosesTheGapAndReleasesTheChild) {
    struct Case {
        const char* form;
        const char* removed;
        std::vector<std::string> left;
    };
    // Each position leaves different links to mend: removing b joins a to c, removing a or c moves
    // one end of the parent, and removing the sole child must clear both ends.
    const Case cases[] = {
        {"main(a b c)", "a", {"b", "c"}},
        {"main(a b c)", "b", {"a", "c"}},
        {"main(a b c)", "c", {"a", "b"}},
        {"main(a)", "a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " less " + c.removed);
        Page page;
        Frame* main = buildFrames(page, c.form);
        // This reference must be taken before the removal. removeChild drops the tree's own, and
        // without another holder the frame would be gone before its links are read below.
        RefPtr<Frame> removed = frameNamed(page, c.removed);
        main->tree()->removeChild(removed.get());

        EXPECT_EQ(childNames(main), c.left);
        expectConsistentLinks(main);
        EXPECT_EQ(removed->tree()->parent(), nullptr);
        EXPECT_EQ(removed->tree()->nextSibling(), nullptr);
        EXPECT_EQ(removed->tree()->previousSibling(), nullptr);
        // The tree's reference is gone: only the test's is left.
        EXPECT_TRUE(removed->hasOneRef());
        if (c.left.empty()) {
            EXPECT_EQ(main->tree()->firstChild(), nullptr);
            EXPECT_EQ(main->tree()->lastChild(), nullptr);
        }
    }
}

TEST(FrameTreeTest, RemoveChildOfAnotherFrameChangesNothing) {
    Page page;
    Frame* main = buildFrames(page, "main(a(a1 a2) b)");
    Page otherPage;
    buildFrames(otherPage, "other(x y)");

    main->tree()->removeChild(frameNamed(page, "a1"));     // a grandchild
    main->tree()->removeChild(frameNamed(otherPage, "x")); // a child of another tree
    main->tree()->removeChild(main);
    main->tree()->removeChild(nullptr);

    EXPECT_EQ(childNames(main), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(childNames(frameNamed(page, "a")), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(childNames(otherPage.mainFrame()), (std::vector<std::string>{"x", "y"}));
    expectConsistentLinks(frameNamed(page, "a"));
    expectConsistentLinks(otherPage.mainFrame());
}

// A random tree beside a model of its children lists.
struct RandomTree {
    // Frame i sits at index i of both vectors. A parent is picked among the frames made so far, so
    // its index is below the child's: with i = 3 the range is 0 to 2. Another standard library may
    // draw other trees from the same seed; the checks rely on the model, not on a shape.
    explicit RandomTree(unsigned seed, unsigned size) {
        std::mt19937 random(seed);
        frames.push_back(buildFrames(page, "-"));
        children.emplace_back();
        for (unsigned i = 1; i < size; ++i) {
            size_t parent = std::uniform_int_distribution<size_t>(0, frames.size() - 1)(random);
            frames.push_back(appendFrame(frames[parent], "-"));
            children[parent].push_back(i);
            children.emplace_back();
        }
    }

    // Puts a frame before its subtrees and takes those in child order. With 1 and 3 under 0, and 2
    // under 1, the result is 0, 1, 2, 3. It appends, so callers pass an empty vector.
    void preorder(size_t index, std::vector<Frame*>& out) const {
        out.push_back(frames[index]);
        for (size_t child : children[index])
            preorder(child, out);
    }

    Page page;
    std::vector<Frame*> frames;
    std::vector<std::vector<size_t>> children;
};

TEST(FrameTreeTest, TraverseNextWalksSubtreesInPreorder) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Sizes run from 1 to 17: seed 16 gives 17 frames, while seeds 17 and 34 give a lone root,
        // which wraps to itself.
        RandomTree tree(seed, 1 + seed % 17);
        for (size_t i = 0; i < tree.frames.size(); ++i) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " frame " + std::to_string(i));
            std::vector<Frame*> expected;
            tree.preorder(i, expected);
            std::vector<Frame*> walked;
            // The starting frame is also the bound, so the walk must return null after the last
            // frame of its subtree. If it ran on into a later sibling, walked would be longer than
            // expected.
            for (Frame* frame = tree.frames[i]; frame;
                 frame = frame->tree()->traverseNext(tree.frames[i]))
                walked.push_back(frame);
            EXPECT_EQ(walked, expected);
        }
        std::vector<Frame*> whole;
        tree.preorder(0, whole);
        // Without a bound the walk goes on through the rest of the page from anywhere.
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(whole[i]->tree()->traverseNext(),
                      i + 1 < whole.size() ? whole[i + 1] : nullptr);
            // The remainder turns the index after the last into 0: with 5 frames, i = 4 gives 5 %
            // 5 = 0, the main frame. Stepping back from there checks the backward wrap as well.
            Frame* next = whole[i]->tree()->traverseNextWithWrap(true);
            EXPECT_EQ(next, whole[(i + 1) % whole.size()]);
            EXPECT_EQ(next->tree()->traversePreviousWithWrap(true), whole[i]);
            EXPECT_EQ(whole[i]->tree()->deepLastChild(), [&] {
                Frame* last = whole[i];
                while (last->tree()->lastChild())
                    last = last->tree()->lastChild();
                return last;
            }());
        }
        EXPECT_EQ(whole.back()->tree()->traverseNextWithWrap(false), nullptr);
        EXPECT_EQ(whole.front()->tree()->traversePreviousWithWrap(false), nullptr);
    }
}

TEST(FrameTreeTest, WrappingOnALoneMainFrame) {
    Page page;
    Frame* main = buildFrames(page, "main");
    EXPECT_EQ(main->tree()->traverseNext(), nullptr);
    EXPECT_EQ(main->tree()->traverseNextWithWrap(true), main);
    EXPECT_EQ(main->tree()->traversePreviousWithWrap(false), nullptr);
    EXPECT_EQ(main->tree()->traversePreviousWithWrap(true), main);
}

TEST(FrameTreeTest, ParentTopAndDescendants) {
    Page page;
    Frame* main = buildFrames(page, "main(a(a1(deep)) b)");
    Frame* a = frameNamed(page, "a");
    Frame* a1 = frameNamed(page, "a1");
    Frame* deep = frameNamed(page, "deep");
    Page otherPage;
    Frame* other = buildFrames(otherPage, "other");

    EXPECT_EQ(deep->tree()->top(), main);
    EXPECT_EQ(main->tree()->top(), main);
    a1->setIsDisconnected(true);
    EXPECT_EQ(a1->tree()->parent(), a);
    EXPECT_EQ(a1->tree()->parent(true), nullptr);
    // The mark that counts is on the frame asked, not on its parent: deep is still connected, so
    // it gets a1 although a1 is marked.
    EXPECT_EQ(deep->tree()->parent(true), a1);
    // The checked walk stops at the first disconnected frame, the starting one included.
    EXPECT_EQ(deep->tree()->top(true), a1);
    EXPECT_EQ(a1->tree()->top(true), a1);
    EXPECT_EQ(a->tree()->top(true), main);
    EXPECT_EQ(deep->tree()->top(), main);

    EXPECT_TRUE(deep->tree()->isDescendantOf(deep));
    EXPECT_TRUE(deep->tree()->isDescendantOf(a));
    EXPECT_TRUE(deep->tree()->isDescendantOf(main));
    EXPECT_FALSE(a->tree()->isDescendantOf(deep));
    EXPECT_FALSE(deep->tree()->isDescendantOf(frameNamed(page, "b")));
    EXPECT_FALSE(deep->tree()->isDescendantOf(other));
    EXPECT_FALSE(main->tree()->isDescendantOf(nullptr));
}

TEST(FrameTreeTest, UniqueChildNames) {
    Page page;
    Frame* main = buildFrames(page, "-");
    Frame* first = appendFrame(main, "-");
    // The path has a slash and a name for each ancestor, then a slash and the new child's number.
    // An unnamed main frame leaves its part empty, hence two slashes. The number is the count of
    // children before the new one, so the next sibling gets 1.
    EXPECT_EQ(frameName(first), "<!--framePath //<!--frame0-->-->");
    EXPECT_EQ(frameName(appendFrame(main, "-")), "<!--framePath //<!--frame1-->-->");
    EXPECT_EQ(frameName(appendFrame(first, "-")), "<!--framePath //<!--frame0-->/<!--frame0-->-->");

    Page namedPage;
    Frame* named = buildFrames(namedPage, "main(x(y))");
    struct Case {
        Frame* parent;
        const char* requested;
        const char* expected;
    };
    Frame* x = frameNamed(namedPage, "x");
    const Case cases[] = {
        {named, "", "<!--framePath /main/<!--frame1-->-->"},
        {named, "_blank", "<!--framePath /main/<!--frame1-->-->"},
        // Borne by a direct child: a path name with the count before the new child.
        {named, "x", "<!--framePath /main/<!--frame1-->-->"},
        {x, "y", "<!--framePath /main/x/<!--frame1-->-->"},
        // Borne elsewhere in the tree only: unchanged.
        {named, "y", "y"},
        {named, "main", "main"},
        {named, "fresh", "fresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // This only computes a name and adds no child, so main and x keep one child each and the
        // numbered results stay at 1.
        String got = c.parent->tree()->uniqueChildName(AtomicString(c.requested)).string();
        EXPECT_EQ(TestStrings::narrow(got), c.expected);
    }
}

TEST(FrameTreeTest, SetNameOnMainAndChildFrames) {
    Page page;
    Frame* main = buildFrames(page, "main(a)");
    Frame* a = frameNamed(page, "a");
    // A child keeps its own name: it does not collide with itself.
    a->tree()->setName(AtomicString("a"));
    EXPECT_EQ(frameName(a), "a");
    a->tree()->setName(AtomicString("_blank"));
    // A child can't be called _blank and gets a path name instead. The number is 1, not 0, because
    // a itself is among main's children when they are counted.
    EXPECT_EQ(frameName(a), "<!--framePath /main/<!--frame1-->-->");

    for (const char* name : {"_blank", "<!--framePath ", "<!--framePath x-->", "<!--framePath"}) {
        SCOPED_TRACE(name);
        main->tree()->setName(AtomicString(name));
        EXPECT_EQ(frameName(main), name);
        // A main frame's name that starts like a path name, however short, yields a path
        // name made of what lies between its ends.
        String child = main->tree()->uniqueChildName(AtomicString()).string();
        // The opening mark, with its closing space, has 14 characters and the end mark 3. The
        // third name loses both and leaves x; the second is the 14 alone, shorter than the two
        // marks together, and leaves nothing. The fourth lacks the space, so like _blank it is an
        // ordinary name and goes whole between slashes.
        std::string expected = std::string(name) == "<!--framePath x-->"
                                   ? "<!--framePath x/<!--frame1-->-->"
                               : std::string(name) == "<!--framePath "
                                   ? "<!--framePath /<!--frame1-->-->"
                                   : "<!--framePath /" + std::string(name) + "/<!--frame1-->-->";
        EXPECT_EQ(TestStrings::narrow(child), expected);
    }
    main->tree()->clearName();
    EXPECT_TRUE(main->tree()->name().isNull());
}

TEST(FrameTreeTest, FindTargetNames) {
    Page page;
    page.setGroupName("find-group");
    buildFrames(page, "main(a(target inner) b(target))");
    Page otherPage;
    otherPage.setGroupName("find-group");
    buildFrames(otherPage, "other(elsewhere Target)");
    Page emptyPage; // a page of the group without frames is skipped
    emptyPage.setGroupName("find-group");
    Page strangerPage;
    buildFrames(strangerPage, "stranger(hidden)");

    Frame* main = page.mainFrame();
    Frame* a = frameNamed(page, "a");
    Frame* b = frameNamed(page, "b");
    struct Case {
        Frame* from;
        const char* name;
        Frame* expected;
    };
    // The underscore names are answered by position: _parent of the main frame is that frame
    // itself. Other names are looked for in the frame's own subtree, then its page, then the other
    // pages of the group: from b, inner is found under a, and elsewhere only in otherPage.
    const Case cases[] = {
        {a, "", a},
        {a, "_self", a},
        {a, "_current", a},
        {a, "_top", main},
        {main, "_top", main},
        {a, "_parent", main},
        {main, "_parent", main},
        {a, "_blank", nullptr},
        // Exact comparison: other cases are ordinary names.
        {a, "_TOP", nullptr},
        {main, "Target", frameNamed(otherPage, "Target")},
        // The own subtree wins over the page's earlier frame of that name.
        {b, "target", b->tree()->firstChild()},
        {a, "target", a->tree()->firstChild()},
        {main, "target", a->tree()->firstChild()},
        {b, "inner", frameNamed(page, "inner")},
        {b, "elsewhere", frameNamed(otherPage, "elsewhere")},
        {otherPage.mainFrame(), "inner", frameNamed(page, "inner")},
        {a, "hidden", nullptr},
        {a, "nowhere", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + frameName(c.from));
        EXPECT_EQ(c.from->tree()->find(AtomicString(c.name)), c.expected);
    }

    // A frame without a page sees only its own subtree.
    RefPtr<Frame> loose = Frame::create(nullptr);
    appendFrame(loose.get(), "child");
    EXPECT_EQ(frameName(loose->tree()->find(AtomicString("child"))), "child");
    EXPECT_EQ(loose->tree()->find(AtomicString("inner")), nullptr);
}

// Of the four calls, one comes from the page for main, two from main for a and b, and one from a
// for a1. The recording is declared outside the inner block so that it is still on when the page
// is destroyed.
TEST(FrameTreeTest, DestroyingATreeClearsTheChildrenViews) {
    RecordingScope recording;
    {
        Page page;
        buildFrames(page, "main(a(a1) b)");
    }
    // The page clears its main frame's view; each node then clears its children's.
    EXPECT_EQ(RecordingScope::count("Frame::setView"), 4u);
}

} // namespace
