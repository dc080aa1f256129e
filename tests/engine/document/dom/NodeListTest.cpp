// Live node lists (cached walks forwards and backwards, shared records, invalidation by tree
// changes, lookups by id) and selector queries with their id fast path.
#include "tests/support/DOMFixture.h"

#include "core/document/css/CSSSelector.h"
#include "document/dom/DynamicNodeList.h"
#include "document/dom/SelectorNodeList.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessaron;
using namespace DOMFixture;

// The elements of one tag below the root ("*" for every element).
class TagNodeList final : public DynamicNodeList {
public:
    static RefPtr<TagNodeList> create(Node* root, const char* tag, Caches* caches = nullptr) {
        return adoptRef(caches ? new TagNodeList(root, tag, caches) : new TagNodeList(root, tag));
    }
    bool acceptsElement(const Element* element) const override {
        return m_tag == "*" || element->localName() == m_tag;
    }

private:
    TagNodeList(Node* root, const char* tag) : DynamicNodeList(root), m_tag(tag) {}
    TagNodeList(Node* root, const char* tag, Caches* caches)
        : DynamicNodeList(root, caches), m_tag(tag) {}
    AtomicString m_tag;
};

std::string idOf(Node* node) {
    return node ? utf8(static_cast<Element*>(node)->getIDAttribute().string()) : "-";
}

std::string ids(NodeList* list) {
    std::string out;
    for (unsigned i = 0; i < list->length(); ++i)
        out += (i ? " " : "") + idOf(list->item(i));
    return out;
}

TEST(DynamicNodeList, ItemResumesFromTheLastItem) {
    // Twenty spans before the sixteen paragraphs make a walk from the start easy to tell apart.
    std::string text = "div#root(";
    for (int i = 0; i < 20; ++i)
        text += "span ";
    for (int i = 0; i < 16; ++i)
        text += "p#p" + std::to_string(i) + " ";
    RefPtr<Document> document = makeDocument(text + ")");
    ASSERT_TRUE(document);
    RefPtr<TagNodeList> list = TagNodeList::create(byId(document.get(), "root"), "p");

    EXPECT_EQ(idOf(list->item(0)), "p0");
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(idOf(list->item(1)), "p1"); }), 1u);
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(idOf(list->item(2)), "p2"); }), 1u);
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(idOf(list->item(2)), "p2"); }), 0u);

    list->item(10);
    // One member back.
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(idOf(list->item(9)), "p9"); }), 1u);
    list->item(10);
    // 6 back is not nearer than 4 from the start: the walk starts again past the spans.
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(idOf(list->item(4)), "p4"); }), 24u);
    list->item(10);
    // An equal distance goes forwards from the start too.
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(idOf(list->item(5)), "p5"); }), 25u);

    // Past the end: null, and the cached item stays.
    EXPECT_FALSE(list->item(16));
    EXPECT_FALSE(list->item(UINT32_MAX));
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(idOf(list->item(5)), "p5"); }), 0u);
    EXPECT_EQ(list->length(), 16u);
    EXPECT_EQ(stepsOf([&] { list->length(); }), 0u);
}

TEST(DynamicNodeList, SharedCachesAndTreeChanges) {
    RefPtr<Document> document = makeDocument("body(div#root(p#a div(p#b) p#c) div#empty)");
    ASSERT_TRUE(document);
    Element* root = byId(document.get(), "root");
    RefPtr<TagNodeList> owner = TagNodeList::create(root, "p");
    RefPtr<TagNodeList> sharer = TagNodeList::create(root, "p", owner->caches());
    EXPECT_TRUE(owner->ownsCaches());
    EXPECT_FALSE(sharer->ownsCaches());

    EXPECT_EQ(owner->length(), 3u);
    EXPECT_EQ(idOf(owner->item(1)), "b");
    // The sharer answers from the owner's record without walking.
    EXPECT_EQ(stepsOf([&] {
                  EXPECT_EQ(sharer->length(), 3u);
                  EXPECT_EQ(idOf(sharer->item(1)), "b");
              }),
              0u);
    owner->invalidateCache();
    EXPECT_FALSE(sharer->caches()->isLengthCacheValid);
    EXPECT_FALSE(sharer->caches()->isItemCacheValid);

    // A tree change resets every registered list.
    EXPECT_EQ(owner->length(), 3u);
    EXPECT_EQ(idOf(owner->item(2)), "c");
    ExceptionCode ec = 0;
    root->removeChild(root->firstChild(), ec);
    EXPECT_EQ(sharer->length(), 2u);
    EXPECT_EQ(idOf(sharer->item(0)), "b");
    EXPECT_EQ(idOf(owner->item(2)), "-");

    // No children: 0, cached.
    RefPtr<TagNodeList> empty = TagNodeList::create(byId(document.get(), "empty"), "*");
    EXPECT_EQ(empty->length(), 0u);
    EXPECT_TRUE(empty->caches()->isLengthCacheValid);
    EXPECT_FALSE(empty->item(0));

    // The root itself never belongs, even when it is accepted.
    RefPtr<TagNodeList> divs = TagNodeList::create(root, "div");
    EXPECT_EQ(divs->length(), 1u);
    EXPECT_FALSE(divs->item(1));
}

TEST(DynamicNodeList, ItemWithName) {
    RefPtr<Document> document = makeDocument("body(p#x div#root(p#x p#y span#z))");
    ASSERT_TRUE(document);
    RefPtr<TagNodeList> list = TagNodeList::create(byId(document.get(), "root"), "p");
    // Only the document's first x is looked at, and it is outside the root.
    EXPECT_FALSE(list->itemWithName("x"));
    EXPECT_EQ(idOf(list->itemWithName("y")), "y");
    EXPECT_FALSE(list->itemWithName("z")); // not accepted
    EXPECT_FALSE(list->itemWithName("none"));

    // A root outside the document: the members are searched.
    RefPtr<DocumentFragment> fragment = makeFragment(document.get(), "div(p#x p#x2 p#y)");
    RefPtr<TagNodeList> detached = TagNodeList::create(fragment->firstChild(), "p");
    EXPECT_EQ(detached->itemWithName("x"), fragment->firstChild()->firstChild());
    EXPECT_EQ(idOf(detached->itemWithName("x2")), "x2");
    EXPECT_FALSE(detached->itemWithName("q"));
}

TEST(SelectorNodeList, FastPathAndFullWalk) {
    const struct {
        const char* tree;
        Document::CompatibilityMode mode;
        const char* root; // id of the root, or "" for the document
        const char* selectors;
        const char* expected;
        bool fastPath;
    } cases[] = {
        {"div(p#a p#b)", Document::NoQuirksMode, "", "#a", "a", true},
        {"div(p#a p#b)", Document::NoQuirksMode, "", "#none", "", true},
        {"div(p#a p#b)", Document::NoQuirksMode, "", "span#a", "", false}, // not a selector
        {"div(p#a p#b)", Document::QuirksMode, "", "#a", "a", false},
        {"div(p#a p#b)", Document::QuirksMode, "", "#A", "a", false},
        {"div(p#a p#b)", Document::NoQuirksMode, "", "#A", "", true},
        {"body(div(p#a) span#a)", Document::NoQuirksMode, "", "#a", "a a", false},
        {"body(div#r(p#a) p#b)", Document::NoQuirksMode, "r", "#b", "", true},
        {"body(div#r(p#a) p#b)", Document::NoQuirksMode, "r", "#a", "a", true},
        {"body(div#r(p#a.k span#s.k) p#b.k)", Document::NoQuirksMode, "r", ".k, p", "a s", false},
        {"body#o(div#r(p#a.k span#s.k) p#b.k)", Document::NoQuirksMode, "", "p, .k", "a s b",
         false},
        {"div#r(p#a.k span#s.m)", Document::NoQuirksMode, "", "*", "r a s", false},
        {"div#r(P#a)", Document::NoQuirksMode, "", "p", "a", false},
    };
    for (const auto& c : cases) {
        RefPtr<Document> document = makeDocument(c.tree, true, c.mode);
        ASSERT_TRUE(document) << c.tree;
        Node* root = *c.root ? static_cast<Node*>(byId(document.get(), c.root)) : document.get();
        CSSSelectorList selectors;
        if (!selectors.parse(c.selectors)) {
            EXPECT_STREQ(c.expected, "") << c.selectors;
            continue;
        }
        RefPtr<NodeList> result;
        uint64_t steps = stepsOf([&] { result = createSelectorNodeList(root, selectors); });
        EXPECT_EQ(ids(result.get()), c.expected) << c.tree << " " << c.selectors;
        EXPECT_EQ(steps == 0, c.fastPath) << c.tree << " " << c.selectors;
    }

    // A root outside the document walks, and so does an empty list (which matches nothing).
    RefPtr<Document> document = makeDocument("p#a");
    RefPtr<DocumentFragment> fragment = makeFragment(document.get(), "div(p#a)");
    CSSSelectorList byId;
    ASSERT_TRUE(byId.parse("#a"));
    RefPtr<NodeList> detached = createSelectorNodeList(fragment->firstChild(), byId);
    ASSERT_EQ(detached->length(), 1u);
    EXPECT_EQ(detached->item(0), fragment->firstChild()->firstChild());
    EXPECT_EQ(idOf(detached->itemWithName("a")), "a");
    CSSSelectorList empty;
    EXPECT_EQ(createSelectorNodeList(document.get(), empty)->length(), 0u);
    for (const char* bad : {"", "p q", "#", "p,", "p > q"})
        EXPECT_FALSE(empty.parse(bad)) << bad;
}

} // namespace
