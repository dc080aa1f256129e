// Named-item collections of the window and the document, and a table's rows in table order.
#include "tests/support/DOMFixture.h"

#include "core/document/html/HTMLObjectElement.h"
#include "core/document/html/HTMLTableElement.h"
#include "document/dom/HTMLNameCollection.h"
#include "document/dom/HTMLTableRowsCollection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Tessaron;
using namespace DOMFixture;

// The ids of a collection's items, by index, separated by spaces.
std::string ids(HTMLCollection* collection) {
    std::string out;
    for (unsigned i = 0; Node* node = collection->item(i); ++i)
        out += (i ? " " : "") + utf8(static_cast<Element*>(node)->getIDAttribute().string());
    return out;
}

TEST(NameCollection, MembersByKind) {
    RefPtr<Document> document =
        makeDocument("body(div#d1[name=n] div#n img#i1[name=n] img#n form#f1[name=n] "
                     "embed#e1[name=n] iframe#if1[name=n] applet#n applet#a2[name=n] "
                     "object#o1[name=n] object#n span#s1[name=n] img#i3[id=x name=z])");
    ASSERT_TRUE(document);
    static_cast<HTMLObjectElement*>(byId(document.get(), "o1"))->setDocNamedItem(true);
    // img#n is found by id by the document only when it has a name attribute; give one a name.
    RefPtr<Document> other = makeDocument("body(img#n[name=q] div#n)");
    ASSERT_TRUE(other);

    const struct {
        Document* document;
        int type;
        const char* name;
        const char* expected;
    } cases[] = {
        // The window: a div by id only; img, form, applet, embed, object by name or id.
        {document.get(), HTMLCollection::WindowNamedItems, "n", "n i1 n f1 e1 n a2 o1 n"},
        // The document: forms, embeds and iframes by name; applets by either; objects by
        // either when flagged; imgs by name, or by id when they bear a name; never a div.
        {document.get(), HTMLCollection::DocumentNamedItems, "n", "i1 f1 e1 if1 n a2 o1"},
        {other.get(), HTMLCollection::DocumentNamedItems, "n", "n"},
        {other.get(), HTMLCollection::WindowNamedItems, "q", "n"},
        {document.get(), 12, "n", ""},
    };
    for (const auto& c : cases) {
        RefPtr<HTMLNameCollection> collection =
            HTMLNameCollection::create(c.document, c.type, c.name);
        EXPECT_EQ(ids(collection.get()), c.expected) << c.type << " " << c.name;
        std::string expected = c.expected;
        unsigned count =
            expected.empty() ? 0 : std::count(expected.begin(), expected.end(), ' ') + 1;
        EXPECT_EQ(collection->length(), count);
    }
    // A null name matches no element, even the ones without a name attribute.
    RefPtr<HTMLNameCollection> none =
        HTMLNameCollection::create(document, HTMLCollection::WindowNamedItems, String());
    EXPECT_EQ(none->length(), 0u);
    // Collections of one kind and name share the document's record.
    RefPtr<HTMLNameCollection> a =
        HTMLNameCollection::create(document, HTMLCollection::DocumentNamedItems, "n");
    RefPtr<HTMLNameCollection> b =
        HTMLNameCollection::create(document, HTMLCollection::DocumentNamedItems, "n");
    RefPtr<HTMLNameCollection> w =
        HTMLNameCollection::create(document, HTMLCollection::WindowNamedItems, "n");
    EXPECT_EQ(a->info(), b->info());
    EXPECT_NE(a->info(), w->info());
}

TEST(TableRowsCollection, TableOrder) {
    const struct {
        const char* text;
        const char* rows;
        const char* last;
    } cases[] = {
        {"table(tbody(tr#b1 tr#b2) thead(tr#h1) tr#r1 tfoot(tr#f1))", "h1 b1 b2 r1 f1", "f1"},
        {"table(thead(tr#h1) tbody(tr#b1) thead(tr#h2 tr#h3))", "h1 h2 h3 b1", "b1"},
        // The foot's last row is the last row even with body rows after it.
        {"table(tfoot(tr#f1 tr#f2) tbody(tr#b1) tr#r1)", "b1 r1 f1 f2", "f2"},
        // Rows of a nested table, and rows deeper than a section's child, are not rows.
        {"table(tbody(tr#b1(td(table(tr#n1))) div(tr#d1)) tr#r1(td(table(tbody(tr#n2)))))", "b1 r1",
         "r1"},
        {"table(thead(tr#h1) tbody thead tfoot(p))", "h1", "h1"},
        {"table(caption p)", "", ""},
    };
    for (const auto& c : cases) {
        RefPtr<Document> document = makeDocument(c.text);
        ASSERT_TRUE(document) << c.text;
        auto* table = static_cast<HTMLTableElement*>(document->firstChild());
        RefPtr<HTMLCollection> rows = table->rows();
        EXPECT_EQ(ids(rows.get()), c.rows) << c.text;
        Element* last = HTMLTableRowsCollection::lastRow(table);
        EXPECT_EQ(last ? utf8(last->getIDAttribute().string()) : "", c.last) << c.text;
    }
}

} // namespace
