// Element wrappers: the element table before the node table before the wrapper's own
// properties, static tables built once, and the prototype identifier.
#include "bindings/JSElement.h"

#include "core/document/dom/Node.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"
#include "tests/support/DOMFixture.h"

#include <gtest/gtest.h>

using namespace Tessaron;
using namespace Qvl;

namespace {

// Looks up properties on wrappers of a small document tree to show which lookup level answers. A
// name is tried in the element table, then the node table, then among the wrapper's own
// properties, and a text node skips the element table. The fixture turns values into text for
// comparison, and the tests walk the tree by reading firstChild, nextSibling and parentNode
// through the wrappers themselves.
class JSElementTest : public testing::Test {
protected:
    std::string text(JSValue v) {
        if (v.isNull())
            return "null";
        UString s = v.toString(&exec);
        return std::string(s.data(), s.data() + s.size());
    }
    JSValue read(JSValue wrapper, const char* name) {
        return asObject(wrapper)->get(&exec, Identifier(&exec, name));
    }

    // Members are initialised in the order declared, and each of the next two is built from the
    // one before it, so this order must stay.
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    JSGlobalObject* global = JSGlobalObject::create(globalData.get());
    ExecState exec{global};
    RefPtr<Document> document = DOMFixture::makeDocument("div#outer(span#inner(\"text\") b)");
};

TEST_F(JSElementTest, ElementNodeAndOwnPropertiesInOrder) {
    JSValue outer = toJS(&exec, DOMFixture::byId(document.get(), "outer"));
    ASSERT_TRUE(outer.isObject());
    // The wrapper answers to both class infos, which is what lets element code and node code each
    // accept it.
    EXPECT_TRUE(asObject(outer)->isObject(&JSElement::s_info));
    EXPECT_TRUE(asObject(outer)->isObject(&JSNode::s_info));
    asObject(outer)->putDirect(Identifier(&exec, "expando"), jsNumber(&exec, 5));
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"tagName", "DIV"},  // element table
        {"id", "outer"},     // element table
        {"nodeType", "1"},   // node table, missing from the element's
        {"nodeName", "DIV"}, // node table
        {"expando", "5"},    // the wrapper's own
        {"missing", "undefined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(read(outer, c.name)), c.expected) << c.name;
    EXPECT_EQ(read(outer, "__proto__"), JSValue(global->objectPrototype()));

    JSValue inner = read(outer, "firstChild");
    EXPECT_EQ(text(read(inner, "id")), "inner");
    JSValue textNode = read(inner, "firstChild");
    ASSERT_TRUE(textNode.isObject());
    EXPECT_FALSE(asObject(textNode)->isObject(&JSElement::s_info));
    EXPECT_EQ(text(read(textNode, "nodeValue")), "text");
    EXPECT_EQ(text(read(textNode, "id")), "undefined") << "no element table for a text node";
    EXPECT_EQ(text(read(textNode, "nextSibling")), "null");
    EXPECT_EQ(text(read(read(inner, "nextSibling"), "tagName")), "B");
    EXPECT_EQ(text(read(read(textNode, "parentNode"), "tagName")), "SPAN");
}

// Uses localName because both tables have an entry for it with a different getter; the slot shows
// which of the two won.
TEST_F(JSElementTest, ElementTableHidesTheNodeTableAndIsBuiltOnce) {
    JSValue outer = toJS(&exec, DOMFixture::byId(document.get(), "outer"));
    Identifier localName(&exec, "localName");
    PropertySlot slot(outer);
    ASSERT_TRUE(asObject(outer)->getOwnPropertySlot(&exec, localName, slot));
    const HashEntry* elementEntry = JSElement::s_info.propHashTable->entry(&exec, localName);
    const HashEntry* nodeEntry = JSNode::s_info.propHashTable->entry(&exec, localName);
    ASSERT_TRUE(elementEntry && nodeEntry);
    EXPECT_NE(elementEntry->getter, nodeEntry->getter);
    EXPECT_EQ(slot.getValueFunction(), elementEntry->getter);
    EXPECT_EQ(text(slot.getValue(&exec, localName)), "div");

    // The lookups above have already built both tables, so these pointers are the finished ones.
    const HashEntry* elementTable = JSElement::s_info.propHashTable->table;
    const HashEntry* nodeTable = JSNode::s_info.propHashTable->table;
    // nodeType is missing from the element table, so each read goes through both tables. If either
    // were rebuilt, its pointer could change.
    for (int i = 0; i < 3; ++i)
        read(toJS(&exec, document->documentElement()), "nodeType");
    EXPECT_EQ(JSElement::s_info.propHashTable->table, elementTable);
    EXPECT_EQ(JSNode::s_info.propHashTable->table, nodeTable);
}

} // namespace
