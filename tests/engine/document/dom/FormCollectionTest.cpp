// The collection cache and a form's control collection: positional walks counted in steps,
// named lookups by id, then name, then images, and the record shared by a form's collections.
#include "tests/support/DOMFixture.h"

#include "core/document/html/HTMLFormElement.h"
#include "document/dom/CollectionCache.h"
#include "document/dom/HTMLFormCollection.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessaron;
using namespace DOMFixture;

struct FormFixture {
    explicit FormFixture(std::string_view text) : document(makeDocument(text)) {
        EXPECT_TRUE(document) << text;
        form = static_cast<HTMLFormElement*>(document->firstChild());
        collection = HTMLFormCollection::create(form);
    }
    // The id of a result, or "-" for null.
    static std::string id(Node* node) {
        return node ? utf8(static_cast<Element*>(node)->getIDAttribute().string()) : "-";
    }
    RefPtr<Document> document;
    HTMLFormElement* form;
    RefPtr<HTMLFormCollection> collection;
};

TEST(CollectionCache, CopyIsDeepAndResetKeepsVersion) {
    RefPtr<Document> document = makeDocument("body(p#a p#b)");
    Element* a = byId(document.get(), "a");
    Element* b = byId(document.get(), "b");
    // The caches key on atoms without owning them, as an element's attribute owns them: the
    // names stay alive here for the test's length.
    const AtomicString x("x"), y("y");
    CollectionCache cache;
    cache.version = 7;
    cache.current = a;
    cache.position = 3;
    CollectionCache::append(cache.idCache, x, a);
    CollectionCache::append(cache.nameCache, y, b);
    cache.hasNameCache = true;

    CollectionCache copy(cache);
    EXPECT_EQ(copy.version, 7u);
    EXPECT_EQ(copy.current, a);
    EXPECT_EQ(copy.position, 3u);
    EXPECT_TRUE(copy.hasNameCache);
    Zarn::Vector<Element*>* original = cache.idCache.get(x.impl());
    Zarn::Vector<Element*>* copied = copy.idCache.get(x.impl());
    ASSERT_TRUE(original && copied);
    EXPECT_NE(original, copied);
    copied->append(b);
    EXPECT_EQ(original->size(), 1u);

    cache.reset();
    EXPECT_EQ(cache.version, 7u);
    EXPECT_FALSE(cache.current);
    EXPECT_EQ(cache.position, 0u);
    EXPECT_TRUE(cache.idCache.isEmpty());
    EXPECT_FALSE(cache.hasNameCache);
    // The copy outlives the original's reset.
    EXPECT_EQ(copy.nameCache.get(y.impl())->at(0), b);

    CollectionCache other;
    other.swap(copy);
    EXPECT_EQ(other.version, 7u);
    EXPECT_EQ(other.current, a);
    EXPECT_EQ(copy.version, 0u);
    EXPECT_TRUE(copy.idCache.isEmpty());
    EXPECT_EQ(other.idCache.get(x.impl())->size(), 2u);
}

TEST(FormCollection, PositionalWalkResumesAndRestarts) {
    // c2 is an image button: it is a control but not enumerable.
    FormFixture f("form(input#c0 input#c1 input#c2[type=image] p(textarea#c3) button#c4 "
                  "input#c5 input#c6 fieldset#c7(input#c8) img#i0)");
    ASSERT_TRUE(f.document);
    EXPECT_EQ(f.collection->length(), 8u);
    EXPECT_EQ(f.form->length(), 8u);

    const char* expected[] = {"c0", "c1", "c3", "c4", "c5", "c6", "c7", "c8"};
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ(FormFixture::id(f.collection->item(i)), expected[i]) << i;

    Node* fifth = nullptr;
    f.collection->item(5);
    EXPECT_EQ(stepsOf([&] { fifth = f.collection->item(5); }), 0u);
    EXPECT_EQ(FormFixture::id(fifth), "c6");
    // Backwards restarts from the first control: c0, c1, c2 (skipped), c3 and c4.
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(FormFixture::id(f.collection->item(3)), "c4"); }), 5u);
    f.collection->item(5);
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(FormFixture::id(f.collection->item(6)), "c7"); }), 1u);
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(FormFixture::id(f.collection->nextItem()), "c8"); }), 1u);
    // With the length known, an index past the end answers at once.
    EXPECT_EQ(stepsOf([&] { EXPECT_FALSE(f.collection->item(8)); }), 0u);
    EXPECT_FALSE(f.collection->item(1000));

    // Another collection of the form shares the record; a tree change drops its answers.
    RefPtr<HTMLFormCollection> second = HTMLFormCollection::create(f.form);
    EXPECT_EQ(second->info(), f.collection->info());
    EXPECT_EQ(stepsOf([&] { EXPECT_EQ(FormFixture::id(second->item(7)), "c8"); }), 0u);
    ExceptionCode ec = 0;
    f.form->removeChild(byId(f.document.get(), "c0"), ec);
    EXPECT_EQ(second->length(), 7u);
    EXPECT_EQ(FormFixture::id(second->item(0)), "c1");
    EXPECT_FALSE(second->item(7));
    // A control of a nested form belongs to that form.
    FormFixture nested("form(input#a form(input#b) input#c)");
    EXPECT_EQ(nested.collection->length(), 2u);
    EXPECT_EQ(FormFixture::id(nested.collection->item(1)), "c");
}

TEST(FormCollection, TypeChangesMakeAndUnmakeImageButtons) {
    FormFixture f("form(input#a input#b button#c)");
    ASSERT_TRUE(f.document);
    Element* b = byId(f.document.get(), "b");
    Element* c = byId(f.document.get(), "c");
    ExceptionCode ec = 0;
    b->setAttribute(HTMLNames::typeAttr, "IMAGE", ec);
    c->setAttribute(HTMLNames::typeAttr, "image", ec); // only an input is an image button
    EXPECT_EQ(f.collection->length(), 2u);
    EXPECT_EQ(FormFixture::id(f.collection->item(1)), "c");
    b->setAttribute(HTMLNames::typeAttr, "text", ec);
    EXPECT_EQ(f.collection->length(), 3u);
    b->setAttribute(HTMLNames::typeAttr, "image", ec);
    b->removeAttribute(HTMLNames::typeAttr, ec);
    EXPECT_EQ(f.collection->length(), 3u);
    // A clone takes the type with its attributes.
    b->setAttribute(HTMLNames::typeAttr, "image", ec);
    RefPtr<Node> clone = b->cloneNode(false);
    f.form->appendChild(clone, ec);
    EXPECT_EQ(f.form->length(), 2u);
}

TEST(FormCollection, NamedItemsPreferIdsThenNamesThenImages) {
    FormFixture f("form(input#x[name=y] input#a[name=x] input#b[name=x] img#y img#z[name=w] "
                  "input#q[type=image name=w])");
    ASSERT_TRUE(f.document);
    auto named = [&](const char* name) { return FormFixture::id(f.collection->namedItem(name)); };
    EXPECT_EQ(named("x"), "x"); // the id match comes before the name matches
    EXPECT_EQ(named("y"), "y"); // the id pass reaches the images before any name is looked at
    EXPECT_EQ(FormFixture::id(f.collection->nextNamedItem("y")), "x");
    EXPECT_EQ(named("z"), "z"); // no control matches: the image is found
    EXPECT_EQ(named("w"), "z"); // the image button is not enumerable, so it hides nothing
    EXPECT_EQ(named("none"), "-");
    // A null name matches no element, though every img lacks a name attribute.
    EXPECT_EQ(FormFixture::id(f.collection->namedItem(nullAtom)), "-");

    // x: by id, then the two named x; the id match is not returned again.
    FormFixture g("form(input#x[name=x] input#a[name=x] input#b[name=x] input#c)");
    std::string order = FormFixture::id(g.collection->namedItem("x"));
    for (Node* n = g.collection->nextNamedItem("x"); n; n = g.collection->nextNamedItem("x"))
        order += " " + FormFixture::id(n);
    EXPECT_EQ(order, "x a b");
}

TEST(FormCollection, NamedLookupsLeaveThePositionalCache) {
    FormFixture f("form(input#a input#b[name=k] input#c input#d)");
    ASSERT_TRUE(f.document);
    EXPECT_EQ(FormFixture::id(f.collection->item(2)), "c");
    EXPECT_EQ(FormFixture::id(f.collection->namedItem("k")), "b");
    EXPECT_EQ(FormFixture::id(f.collection->item(0)), "a");
    EXPECT_EQ(FormFixture::id(f.collection->item(3)), "d");
    EXPECT_EQ(FormFixture::id(f.collection->namedItem("d")), "d");
    EXPECT_EQ(FormFixture::id(f.collection->nextItem()), "-");
    EXPECT_EQ(FormFixture::id(f.collection->item(1)), "b");
    EXPECT_EQ(FormFixture::id(f.collection->nextItem()), "c");
}

TEST(FormCollection, NameCacheHidesImagesBehindControls) {
    FormFixture f("form(input#s[name=t] input#u img#s[name=v] img#t img#w[name=w] "
                  "img[name=t] img#v2[name=v])");
    ASSERT_TRUE(f.document);
    f.collection->updateNameCache();
    CollectionCache* cache = f.collection->info();
    EXPECT_TRUE(cache->hasNameCache);
    auto ids = [](const CollectionCache::NodeCacheMap& map, const char* key) {
        std::string out;
        if (Zarn::Vector<Element*>* elements = map.get(AtomicString(key).impl())) {
            for (Element* element : *elements)
                out += (out.empty() ? "" : " ") + FormFixture::id(element);
        }
        return out;
    };
    EXPECT_EQ(ids(cache->idCache, "s"), "s");
    EXPECT_EQ(ids(cache->idCache, "u"), "u");
    EXPECT_EQ(ids(cache->idCache, "t"), "");
    EXPECT_EQ(ids(cache->nameCache, "t"), "s");
    EXPECT_EQ(ids(cache->nameCache, "v"), "s v2");
    // An element whose name is its id is listed by id only.
    EXPECT_EQ(ids(cache->idCache, "w"), "w");
    EXPECT_EQ(ids(cache->nameCache, "w"), "");
    // The cache holds until the document changes.
    f.form->setAttribute(HTMLNames::nameAttr, "f");
    f.collection->length();
    EXPECT_FALSE(cache->hasNameCache);
}

} // namespace
