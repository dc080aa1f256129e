// Attribute maps: lookups, the DOM-facing operations with their codes, the engine's add and
// remove with notifications and events (re-entrant listeners included), copies, and the class
// lists of styled elements.
#include "tests/support/DOMFixture.h"

#include "core/document/dom/Attr.h"
#include "document/dom/ClassNamesData.h"
#include "document/dom/NamedMappedAttrMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tessaron;
using namespace DOMFixture;

// Recording is switched on after the tree is built, so the attributes set while parsing the text
// leave no records and a test's first attributeRecords call tells of its own changes. A document
// that cannot be built is reported and comes back null. gtest's ASSERT macros cannot serve here
// because they need a function that returns void.
RefPtr<Document> buildRecorded(std::string_view text, bool isHTML = true,
                               Document::CompatibilityMode mode = Document::NoQuirksMode) {
    RefPtr<Document> document = makeDocument(text, isHTML, mode);
    EXPECT_TRUE(document) << text;
    if (document)
        document->recorder().setRecording(true);
    return document;
}

// The records of the kinds that tell about attributes, as "kind name=value" lines.
std::vector<std::string> attributeRecords(Document* document) {
    // Each call drains the recorder, so the lines cover what happened since the previous call.
    // Some tests call it and ignore the result just to drop the records of their set-up.
    std::vector<std::string> lines;
    for (const DOMRecord& record : document->recorder().records()) {
        const char* kind = nullptr;
        switch (record.kind) {
        case DOMRecord::AttributeChanged:
            // The flag marks a change that comes from copying a whole map;
            // SetAttributesCopiesAndUpdatesTheId expects it from setAttributes, while setAttribute
            // gives plain "changed" lines.
            kind = record.flag ? "changed(copy)" : "changed";
            break;
        // Both ids go into one line. A null id prints as nothing, so an id "a" that goes away
        // reads "id a->" and one that arrives reads "id ->a".
        case DOMRecord::IdUpdated:
            lines.push_back("id " + utf8(record.oldValue.string()) + "->" +
                            utf8(record.value.string()));
            continue;
        case DOMRecord::AttrAdditionEvent:
            kind = "added";
            break;
        case DOMRecord::AttrRemovalEvent:
            kind = "removed";
            break;
        // This event is written without a name and value, so it pushes its line here and skips the
        // shared push below, which would read them from the record.
        case DOMRecord::SubtreeModifiedEvent:
            lines.push_back("subtree");
            continue;
        // Records of other kinds are left out of the lines, but the clear below drops them from
        // the recorder too.
        default:
            continue;
        }
        // A null value is spelled out so that a removal ("changed id=<null>") cannot be mistaken
        // for a change to the empty string.
        lines.push_back(std::string(kind) + " " + utf8(record.name) + "=" +
                        (record.value.isNull() ? "<null>" : utf8(record.value.string())));
    }
    document->recorder().clear();
    return lines;
}

using Lines = std::vector<std::string>;

// Case is ignored only when the document is HTML and the element is an HTML one too: "lang" misses
// Lang both on p in another kind of document and on m:p in an HTML document. A prefixed attribute
// is compared by its full text, so "Dir" alone does not find x:Dir.
TEST(NamedNodeMap, LookupByNameText) {
    // Attribute names in the fixture keep their case; a prefix gives a namespace.
    const char* fixture = "%s[Lang=en x:Dir=rtl]";
    const struct {
        const char* what;
        bool htmlDocument;
        const char* element;
        const char* name;
        const char* found; // the value, or "" for none
    } cases[] = {
        {"exact local name", true, "p", "Lang", "en"},
        {"any case in HTML", true, "p", "LANG", "en"},
        {"prefixed, full text", true, "p", "x:Dir", "rtl"},
        {"prefixed, any case in HTML", true, "p", "X:DIR", "rtl"},
        {"prefixed, local name alone", true, "p", "Dir", ""},
        {"case kept in other documents", false, "p", "lang", ""},
        {"exact in other documents", false, "p", "Lang", "en"},
        {"case kept for other elements", true, "m:p", "lang", ""},
        {"prefixed exact for other elements", true, "m:p", "x:Dir", "rtl"},
        {"prefixed case kept for other elements", true, "m:p", "x:dir", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The longest text, with "m:p" put in, is 22 characters, well within the buffer. A longer
        // element or fixture must still fit, as snprintf would cut it short without failing the
        // test.
        char text[64];
        snprintf(text, sizeof text, fixture, c.element);
        RefPtr<Document> document = buildRecorded(text, c.htmlDocument);
        NamedNodeMap* map = document->documentElement()->attributes();
        RefPtr<Attr> attr = map->getNamedItem(String(c.name));
        // No attribute of the fixture has an empty value, so "" can stand for "not found" without
        // ambiguity.
        EXPECT_EQ(attr ? utf8(attr->value().string()) : "", c.found);
        EXPECT_EQ(utf8(document->documentElement()->getAttribute(String(c.name)).string()),
                  c.found);
    }
}

TEST(NamedNodeMap, HTMLNamesIgnoreOnlyASCIICase) {
    // Letters outside ASCII match only themselves, even where Unicode folds them together.
    const char* fixture = "p[\u00E9=e key=k s=s \u03C3=sigma \u00E9:a=ea x:\u0101=xa]";
    // Folding the whole of Unicode would make the Kelvin sign equal k and the long s equal s, and
    // those rows would then find the key and s attributes. They must find nothing.
    const struct {
        const char* what;
        const char* name;
        const char* found; // the value, or "" for none
    } cases[] = {
        {"ASCII letters in any case", "KEY", "k"},
        {"ASCII prefix in any case", "X:\u0101", "xa"},
        {"a letter outside ASCII as it stands", "\u00E9", "e"},
        {"upper-case e acute", "\u00C9", ""},
        {"Kelvin sign for k", "\u212Aey", ""},
        {"long s for s", "\u017F", ""},
        {"capital sigma", "\u03A3", ""},
        {"upper-case prefix outside ASCII", "\u00C9:a", ""},
        {"upper-case local name outside ASCII", "X:\u0100", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is built afresh for each row because the removal at the end of the loop
        // body changes the map.
        RefPtr<Document> document = buildRecorded(fixture);
        NamedNodeMap* map = document->documentElement()->attributes();
        const String name = String::fromUTF8(c.name);
        RefPtr<Attr> attr = map->getNamedItem(name);
        EXPECT_EQ(attr ? utf8(attr->value().string()) : "", c.found);
        // Three paths must agree on each name: getNamedItem, getAttributeItem and, below,
        // removeNamedItem.
        Attribute* attribute = map->getAttributeItem(name, true);
        EXPECT_EQ(attribute ? utf8(attribute->value().string()) : "", c.found);

        const unsigned length = map->length();
        ExceptionCode ec = 0;
        RefPtr<Attr> removed = map->removeNamedItem(name, ec);
        EXPECT_EQ(removed ? utf8(removed->value().string()) : "", c.found);
        // 8 is the DOM's NOT_FOUND_ERR. The expected code follows from the table: an empty found
        // value means that there is nothing to remove.
        EXPECT_EQ(ec, *c.found ? 0 : 8);
        // The fixture has six attributes, so a hit such as "KEY" leaves five and a miss such as
        // the Kelvin sign leaves all six.
        EXPECT_EQ(map->length(), *c.found ? length - 1 : length);
    }
}

TEST(NamedNodeMap, ItemsAndQualifiedLookups) {
    RefPtr<Document> document = buildRecorded("p[a=1 x:b=2]");
    Element* p = document->documentElement();
    NamedNodeMap* map = p->attributes();
    ASSERT_EQ(map->length(), 2u);
    RefPtr<Attr> first = map->item(0);
    EXPECT_EQ(first->ownerElement(), p);
    EXPECT_EQ(first, map->item(0)); // made once
    // The valid indexes are 0 and 1; an index equal to the length already gives null.
    EXPECT_FALSE(map->item(2));
    EXPECT_EQ(utf8(map->getNamedItemNS(String("urn:x"), String("b"))->value().string()), "2");
    // The local name matches x:b but the null namespace does not match urn:x, and both have to
    // agree.
    EXPECT_FALSE(map->getNamedItemNS(String(), String("b")));
    // The prefix does not count in qualified-name matches.
    QualifiedName otherPrefix(AtomicString("y"), AtomicString("b"), AtomicString("urn:x"));
    EXPECT_TRUE(map->getAttributeItem(otherPrefix));
    EXPECT_EQ(utf8(map->getNamedItem(String("x:b"))->name()), "x:b");
}

// Several rows break more than one rule at once, and the expected code shows which check comes
// first. The foreign Attr belongs to another document and is also owned by an element there, yet
// the wrong document is reported rather than the attribute being in use.
TEST(NamedNodeMap, SetNamedItemCodesInOrder) {
    RefPtr<Document> document = buildRecorded("div(p#p[title=t] q[title=u])");
    RefPtr<Document> other = buildRecorded("p[title=o]");
    Element* p = byId(document.get(), "p");
    Element* q = static_cast<Element*>(p->nextSibling());
    NamedNodeMap* map = p->attributes();
    RefPtr<Attr> foreign = other->documentElement()->attributes()->getNamedItem(String("title"));
    RefPtr<Attr> owned = q->attributes()->getNamedItem(String("title"));
    // The text node is made by the same document as the map, so its kind is the one thing wrong
    // with it.
    RefPtr<Node> text = document->createTextNode(String("x"));
    // A map created without an element has nothing to set attributes on, which is reported before
    // the node is looked at.
    RefPtr<NamedNodeMap> detached = NamedNodeMap::create();

    const struct {
        const char* what;
        NamedNodeMap* map;
        Node* node;
        int code;
    } cases[] = {
        {"no element, and a foreign node", detached.get(), foreign.get(), NOT_FOUND_ERR},
        {"no node", map, nullptr, NOT_FOUND_ERR},
        {"other document before kind", map, foreign.get(), WRONG_DOCUMENT_ERR},
        {"not an attribute", map, text.get(), HIERARCHY_REQUEST_ERR},
        {"owned by another element", map, owned.get(), INUSE_ATTRIBUTE_ERR},
    };
    for (const auto& c : cases) {
        ExceptionCode ec = 0;
        EXPECT_FALSE(c.map->setNamedItem(c.node, ec)) << c.what;
        EXPECT_EQ(ec, c.code) << c.what;
    }
    // A refused call must leave both elements as they were and send no notification.
    EXPECT_EQ(serialize(document.get()), "div(p[id=p title=t] q[title=u])");
    EXPECT_TRUE(attributeRecords(document.get()).empty());

    // The node that already holds the map's attribute: itself back, nothing changes.
    ExceptionCode ec = 0;
    RefPtr<Attr> own = map->getNamedItem(String("title"));
    EXPECT_EQ(map->setNamedItem(own.get(), ec), own);
    EXPECT_EQ(ec, 0);
    EXPECT_TRUE(attributeRecords(document.get()).empty());

    // A free Attr replaces the attribute of its name; the old one's Attr comes back, ownerless.
    RefPtr<Attr> loose = map->removeNamedItem(String("title"), ec);
    // This frees the Attr held in `owned`. If q's map still held it, the next setNamedItem would
    // hand the same Attr back, as with `own` above, instead of null.
    q->attributes()->removeNamedItem(String("title"), ec);
    attributeRecords(document.get());
    RefPtr<Attr> replacedTitle = q->attributes()->setNamedItem(owned.get(), ec);
    EXPECT_FALSE(replacedTitle);
    EXPECT_EQ(owned->ownerElement(), q);
    ec = 0;
    // The title of p was taken out above, so this puts the same Attr back at the end of the map,
    // after id, and gives it p as its owner again.
    map->setNamedItem(loose.get(), ec);
    EXPECT_EQ(ec, 0);
    EXPECT_EQ(loose->ownerElement(), p);
    EXPECT_EQ(serialize(document.get()), "div(p[id=p title=t] q[title=u])");
}

// There are two ways to remove an id. removeNamedItem first tells the document that the id is gone
// and then sends the usual removal records, whereas removeAttribute on the map sends those records
// alone.
TEST(NamedNodeMap, IdUpdatesByRemoveNamedItemOnly) {
    RefPtr<Document> document = buildRecorded("div(p#a)");
    Element* p = byId(document.get(), "a");
    ExceptionCode ec = 0;
    RefPtr<Attr> removed = p->attributes()->removeNamedItem(String("id"), ec);
    EXPECT_EQ(ec, 0);
    EXPECT_EQ(removed->ownerElement(), nullptr);
    // The order matters: the id update comes first, then the element's change with a null value,
    // then the removal event with the old value, and the subtree event last.
    EXPECT_EQ(attributeRecords(document.get()),
              (Lines{"id a->", "changed id=<null>", "removed id=a", "subtree"}));
    EXPECT_EQ(byId(document.get(), "a"), nullptr);
    p->attributes()->removeNamedItem(String("id"), ec);
    EXPECT_EQ(ec, NOT_FOUND_ERR);

    // The engine's own removal leaves the element's id in the document's map.
    p->setAttribute(HTMLNames::idAttr, AtomicString("b"));
    attributeRecords(document.get());
    p->attributes()->removeAttribute(HTMLNames::idAttr);
    EXPECT_EQ(attributeRecords(document.get()),
              (Lines{"changed id=<null>", "removed id=b", "subtree"}));
    EXPECT_EQ(byId(document.get(), "b"), p);
    // Leaving the document still clears its entry.
    document->documentElement()->removeChild(p, ec);
    EXPECT_EQ(byId(document.get(), "b"), nullptr);
}

// Adding a new style attribute notifies the element but sends neither the addition nor the subtree
// event, while adding title sends both. The exception is for additions: removing style sends the
// full set.
TEST(NamedNodeMap, StyleAttributeSendsNoAdditionEvents) {
    RefPtr<Document> document = buildRecorded("p");
    Element* p = document->documentElement();
    p->setAttribute(HTMLNames::styleAttr, AtomicString("color: red"));
    EXPECT_EQ(attributeRecords(document.get()), (Lines{"changed style=color: red"}));
    p->setAttribute(HTMLNames::titleAttr, AtomicString("t"));
    EXPECT_EQ(attributeRecords(document.get()),
              (Lines{"changed title=t", "added title=t", "subtree"}));
    ExceptionCode ec = 0;
    p->removeAttribute(HTMLNames::styleAttr, ec);
    EXPECT_EQ(attributeRecords(document.get()),
              (Lines{"changed style=<null>", "removed style=color: red", "subtree"}));
    // A value change notifies the element only.
    p->setAttribute(HTMLNames::titleAttr, AtomicString("u"));
    EXPECT_EQ(attributeRecords(document.get()), (Lines{"changed title=u"}));
}

TEST(NamedNodeMap, SetAttributesCopiesAndUpdatesTheId) {
    RefPtr<Document> document = buildRecorded("div(p#a[title=t] q[lang=en] b)");
    Element* p = byId(document.get(), "a");
    Element* q = static_cast<Element*>(p->nextSibling());
    Element* b = static_cast<Element*>(q->nextSibling());
    attributeRecords(document.get());

    // Into a map with no id: from null to the copied id. Only the element hears of it.
    q->attributes()->setAttributes(*p->attributes());
    EXPECT_EQ(attributeRecords(document.get()),
              (Lines{"id ->a", "changed(copy) id=a", "changed(copy) title=t"}));
    EXPECT_EQ(serialize(q), "q[id=a title=t]");
    // The copy makes Attribute objects of its own, so the pointers differ although the maps are
    // equivalent. Sharing them would let a later change to one element show up in the other.
    EXPECT_NE(q->attributes()->attributeItem(0), p->attributes()->attributeItem(0));
    EXPECT_TRUE(q->attributes()->mapsEquivalent(p->attributes()));

    // From a map without an id: the id goes to null.
    p->attributes()->setAttributes(*b->attributes());
    EXPECT_EQ(attributeRecords(document.get()), (Lines{"id a->"}));
    EXPECT_EQ(serialize(p), "p");

    // A map copied into itself keeps everything.
    q->attributes()->setAttributes(*q->attributes());
    EXPECT_EQ(serialize(q), "q[id=a title=t]");
    EXPECT_TRUE(attributeRecords(document.get()).empty());

    // A detached map copies nothing.
    RefPtr<NamedNodeMap> loose = NamedNodeMap::create();
    loose->setAttributes(*q->attributes());
    EXPECT_EQ(loose->length(), 0u);
}

// Order does not count, so a=1 b=2 equals b=2 a=1. A differing value (b=3), a missing attribute
// and a null map each make the result false.
TEST(NamedNodeMap, MapsEquivalent) {
    RefPtr<Document> document = buildRecorded("div(p[a=1 b=2] p[b=2 a=1] p[a=1 b=3] p[a=1])");
    Node* first = document->documentElement()->firstChild();
    auto map = [&](unsigned i) {
        return static_cast<Element*>(document->documentElement()->childNode(i))->attributes();
    };
    EXPECT_TRUE(map(0)->mapsEquivalent(map(1)));
    EXPECT_FALSE(map(0)->mapsEquivalent(map(2)));
    EXPECT_FALSE(map(0)->mapsEquivalent(map(3)));
    EXPECT_FALSE(map(0)->mapsEquivalent(nullptr));
    EXPECT_TRUE(first);
}

// Listeners that change what the map is working on, run from inside the notifications.
TEST(NamedNodeMap, ReentrantListenersUnderASan) {
    // Four actions with four triggers give sixteen runs. Few values are checked, because the point
    // is to get through each run without touching freed memory, which AddressSanitizer would
    // report.
    enum Action { RemoveTheAttribute, ClearTheMap, DropTheElement, All };
    for (Action action : {RemoveTheAttribute, ClearTheMap, DropTheElement, All}) {
        for (DOMRecord::Kind trigger :
             {DOMRecord::AttributeChanged, DOMRecord::AttrAdditionEvent,
              DOMRecord::AttrRemovalEvent, DOMRecord::SubtreeModifiedEvent}) {
            SCOPED_TRACE(testing::Message() << "action " << action << " on " << trigger);
            RefPtr<Document> document = buildRecorded("div(p#a[x=1])");
            RefPtr<Element> p = byId(document.get(), "a");
            ExceptionCode ec = 0;
            document->documentElement()->removeChild(p.get(), ec); // held only by `p`
            bool fired = false;
            document->recorder().setHook([&](const DOMRecord& record, Node*, Attribute*) {
                // The hook acts once per run. The actions remove attributes and so can raise the
                // trigger again; `fired` is set before they start so that a nested notification
                // returns at once.
                if (record.kind != trigger || fired)
                    return;
                fired = true;
                if (action == RemoveTheAttribute || action == All)
                    p->removeAttribute(String("title"), ec);
                if (action == ClearTheMap || action == All)
                    p->attributes()->clearAttributes();
                // This has to come last, since the two actions above go through p. It can release
                // the last reference to the element while the engine is still inside a call on it.
                if (action == DropTheElement || action == All)
                    p = nullptr;
            });
            // The call goes through a raw pointer because the hook may null p while it runs. The
            // separate reference to the map keeps it alive for the check after the element is
            // gone.
            Element* raw = p.get();
            RefPtr<NamedNodeMap> map = raw->attributes();
            raw->setAttribute(HTMLNames::titleAttr, AtomicString("t"));
            // p is tested again before each step, as the hook may fire in either call: additions
            // are announced by setAttribute, removals usually not until the attribute is taken off
            // here.
            if (p)
                p->removeAttribute(HTMLNames::titleAttr, ec);
            if (p) {
                // Copying from an empty map must leave none of the element's attributes, whichever
                // of them the hook has already removed.
                p->attributes()->setAttributes(*NamedNodeMap::create(p.get()));
                EXPECT_EQ(p->attributes()->length(), 0u);
            }
            // The lambda holds references to p, fired and ec, which are destroyed before the
            // document, so it must be taken off while they still exist.
            document->recorder().setHook(nullptr);
            p = nullptr;
            // The map outlives its element, detached.
            EXPECT_EQ(map->element(), nullptr);
        }
    }
}

TEST(NamedMappedAttrMap, ClassListAndDecls) {
    RefPtr<Document> quirks = buildRecorded("p.A.b", true, Document::QuirksMode);
    auto* map = static_cast<StyledElement*>(quirks->documentElement())->mappedAttributes();
    ASSERT_TRUE(map->isMappedAttributeMap());
    ASSERT_TRUE(map->classNames());
    EXPECT_TRUE(map->classNames()->shouldFoldCase());
    // In quirks mode the class list folds case, so A is stored as "a"; the standards-mode document
    // below keeps "A".
    EXPECT_EQ(utf8((*map->classNames())[0].string()), "a");

    RefPtr<Document> standards = buildRecorded("div(p.A.b q[class=\"  \"])");
    Element* p = static_cast<Element*>(standards->documentElement()->firstChild());
    auto* pMap = static_cast<StyledElement*>(p)->mappedAttributes();
    EXPECT_FALSE(pMap->classNames()->shouldFoldCase());
    EXPECT_EQ(utf8((*pMap->classNames())[0].string()), "A");
    // White space alone is no class.
    Element* q = static_cast<Element*>(p->nextSibling());
    EXPECT_FALSE(q->hasClass());
    EXPECT_FALSE(static_cast<StyledElement*>(q)->mappedAttributes()->classNames());

    // Decls: only mapped attributes carrying one count, and only they are compared.
    RefPtr<Document> document = buildRecorded("div(p[a=1 b=2] p[a=1 b=3])");
    auto mapAt = [&](unsigned i) {
        return static_cast<StyledElement*>(document->documentElement()->childNode(i))
            ->mappedAttributes();
    };
    // Both attributes lack a declaration, so the count is 0 and the maps compare equal although b
    // is 2 in one and 3 in the other.
    EXPECT_EQ(mapAt(0)->declCount(), 0);
    EXPECT_TRUE(mapAt(0)->mapsEquivalent(mapAt(1)));
    // Index 1 is b. Giving it a declaration in the first map makes the counts 1 and 0, which is
    // enough for the maps to differ.
    static_cast<MappedAttribute*>(mapAt(0)->attributeItem(1))
        ->setDecl(CSSMappedAttributeDeclaration::create());
    EXPECT_FALSE(mapAt(0)->mapsEquivalent(mapAt(1)));
    // Now both counts are 1, so the comparison has to reach the attributes themselves, where the
    // values of b differ.
    static_cast<MappedAttribute*>(mapAt(1)->attributeItem(1))
        ->setDecl(CSSMappedAttributeDeclaration::create());
    EXPECT_EQ(mapAt(1)->declCount(), 1);
    EXPECT_FALSE(mapAt(0)->mapsEquivalent(mapAt(1))); // b=2 against b=3

    mapAt(0)->clearAttributes();
    EXPECT_EQ(mapAt(0)->length(), 0u);
    EXPECT_EQ(mapAt(0)->mappedAttributeCount(), 0);
    EXPECT_FALSE(mapAt(0)->classNames());
}

// Names keep their order and their duplicates, so "  a\tb  a " gives a, b, a. Folding here reaches
// past ASCII, as the last row shows, unlike the matching of attribute names.
TEST(ClassNamesData, SplitsOnClassWhiteSpace) {
    const struct {
        const char* text;
        bool fold;
        Lines names;
    } cases[] = {
        {"  a\tb  a ", false, {"a", "b", "a"}},
        {"A b", true, {"a", "b"}},
        {"A b", false, {"A", "b"}},
        {"", false, {}},
        {" \n\r\f\t", false, {}},
        {"x\vy", false, {"x\vy"}}, // a vertical tab is no class white space
        {"\xC3\x89T\xC3\x89", true, {"\xC3\xA9t\xC3\xA9"}},
    };
    for (const auto& c : cases) {
        ClassNamesData data(String::fromUTF8(c.text), c.fold);
        // The text is not split on construction. Asking for the size does it, even when the text
        // holds no names, so isCreated turns true for the empty rows as well.
        EXPECT_FALSE(data.isCreated());
        Lines names;
        for (size_t i = 0; i < data.size(); ++i)
            names.push_back(utf8(data[i].string()));
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_TRUE(data.isCreated());
    }
}

// Eight names fit in the inline storage, and the ninth forces a move to a larger buffer.
// createVector is called first because names() is read directly here, without size() or an index
// to trigger the split.
TEST(ClassNamesData, NinthNameLeavesTheInlineStorage) {
    ClassNamesData eight(String("a b c d e f g h"), false);
    eight.createVector();
    EXPECT_EQ(eight.names().size(), 8u);
    EXPECT_EQ(eight.names().capacity(), 8u);
    ClassNamesData nine(String("a b c d e f g h i"), false);
    nine.createVector();
    EXPECT_EQ(nine.names().size(), 9u);
    // The growth is checked as a lower bound, so a buffer larger than 16 passes too.
    EXPECT_GE(nine.names().capacity(), 16u);
    EXPECT_EQ(utf8(nine.names()[8].string()), "i");
}

// The test is one of membership, not of counts: "a a" contains all of "a a a". An empty list is
// contained in any list, itself included, but contains no name.
TEST(ClassNamesData, ContainsAll) {
    const struct {
        const char* list;
        const char* other;
        bool result;
    } cases[] = {
        {"a b c", "c a", true}, {"a b", "a d", false}, {"", "", true},
        {"a", "", true},        {"", "a", false},      {"a a", "a a a", true},
    };
    for (const auto& c : cases) {
        ClassNamesData list(String(c.list), false);
        ClassNamesData other(String(c.other), false);
        EXPECT_EQ(list.containsAll(other), c.result) << c.list << " / " << c.other;
    }
}

} // namespace
