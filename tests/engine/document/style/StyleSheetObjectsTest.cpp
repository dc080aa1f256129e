/*
 * Exercises the type answers, text output, ownership and child lists of the style sheet objects,
 * then the lookup from shorthand ids to longhand ids. A probe rule takes the place of real rules:
 * it counts how often a list takes it in and bumps an outside counter when it dies, so the tests
 * can tell owning references from plain links. Parent links do not keep a parent alive, so a sheet
 * lives as long as the test's own RefPtr to it. The table tests need no sheet and compare ids in
 * order, so a reordered row fails just like a wrong one.
 */
#include "core/document/css/CSSStyleSheet.h"
#include "document/style/CSSPropertyLonghand.h"
#include "document/style/CSSVariablesRule.h"

#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessaron {
namespace {

// A rule that counts the notifications it gets and its destruction.
class ProbeRule final : public CSSRule {
public:
    // The counter belongs to the test and must outlive the probe, because the destructor writes
    // through this pointer. Null is allowed and turns the counting off.
    ProbeRule(StyleBase* parent, int* destroyed) : CSSRule(parent), m_destroyed(destroyed) {}
    ~ProbeRule() override {
        if (m_destroyed)
            ++*m_destroyed;
    }
    String cssText() const override { return "probe"; }
    unsigned short type() const override { return UNKNOWN_RULE; }
    void insertedIntoParent() override { ++insertions; }

    // Goes up on every notification and is not reset, so a value of 1 shows that the list told the
    // rule exactly once.
    int insertions = 0;

private:
    int* m_destroyed;
};

TEST(StyleSheetObjectsTest, DefaultAnswers) {
    RefPtr<CSSStyleSheet> sheet = CSSStyleSheet::create();
    RefPtr<CSSVariablesRule> rule = CSSVariablesRule::create(sheet.get(), nullptr, true);
    RefPtr<ProbeRule> probe = adoptRef(new ProbeRule(rule.get(), nullptr));
    // The vector holds raw pointers and owns nothing; the three RefPtrs above keep the objects
    // alive during the loop.
    for (StyleBase* object : std::vector<StyleBase*>{sheet.get(), rule.get(), probe.get()}) {
        EXPECT_FALSE(object->isCharsetRule());
        EXPECT_FALSE(object->isFontFaceRule());
        EXPECT_FALSE(object->isImportRule());
        EXPECT_FALSE(object->isKeyframeRule());
        EXPECT_FALSE(object->isKeyframesRule());
        EXPECT_FALSE(object->isMediaRule());
        EXPECT_FALSE(object->isStyleRule());
        EXPECT_FALSE(object->isXSLStyleSheet());
        EXPECT_FALSE(object->isMutableStyleDeclaration());
        SubresourceURLSet urls;
        object->addSubresourceStyleURLs(urls);
        EXPECT_TRUE(urls.isEmpty());
    }
    EXPECT_TRUE(sheet->isCSSStyleSheet() && sheet->isStyleSheet());
    EXPECT_FALSE(sheet->isRule() || sheet->isVariablesRule());
    EXPECT_TRUE(rule->isRule() && rule->isVariablesRule());
    EXPECT_FALSE(probe->isVariablesRule());
    EXPECT_EQ(7, rule->type());
    EXPECT_EQ(sheet.get(), rule->parentStyleSheet());
    // The probe's parent is the variables rule, not a sheet, so the answer is null even though
    // that rule itself sits under a sheet.
    EXPECT_EQ(nullptr, probe->parentStyleSheet());
    EXPECT_TRUE(CSSMutableStyleDeclaration::create()->isMutableStyleDeclaration());
}

TEST(StyleSheetObjectsTest, VariablesRuleTexts) {
    RefPtr<MediaList> media = MediaList::create();
    media->appendMedium("screen");
    media->appendMedium("print");
    RefPtr<CSSMutableStyleDeclaration> declaration = CSSMutableStyleDeclaration::create();
    declaration->setProperty("a", "1");
    declaration->setProperty("b", "red");

    // The expected text is built from optional parts: the keyword form puts the media list
    // straight after the at-word, the other form puts "for" before it, and a missing part leaves
    // just its trailing space. The double semicolon comes from two sources: the declaration's text
    // "a: 1; b: red;" ends with its own, and the rule then adds one more.
    struct Case {
        bool keyword, withMedia, withDeclaration;
        const char* text;
    } cases[] = {
        {true, true, true, "@-velmora-variables screen, print a: 1; b: red;;"},
        {false, true, true, "@-velmora-define for screen, print a: 1; b: red;;"},
        {true, false, false, "@-velmora-variables ;"},
        {false, false, false, "@-velmora-define ;"},
        {false, true, false, "@-velmora-define for screen, print ;"},
        {true, false, true, "@-velmora-variables a: 1; b: red;;"},
    };
    for (const Case& c : cases) {
        RefPtr<CSSVariablesRule> rule =
            CSSVariablesRule::create(nullptr, c.withMedia ? media.get() : nullptr, c.keyword);
        if (c.withDeclaration)
            rule->setDeclaration(declaration);
        EXPECT_EQ(c.text, TestStrings::narrow(rule->cssText()));
    }
    // The rule holds its media list.
    int before = media->refCount();
    // The rules made in the loop died at the end of their passes, so the count read just before is
    // a clean baseline. Creating this rule adds one reference, and clearing it must give that one
    // back.
    RefPtr<CSSVariablesRule> rule = CSSVariablesRule::create(nullptr, media.get(), true);
    EXPECT_EQ(before + 1, media->refCount());
    rule = nullptr;
    EXPECT_EQ(before, media->refCount());
}

// Writes one digit per child, in list order, for the insertions it has counted. The cast is
// unchecked, so the list may hold nothing but ProbeRules, and a count above 9 would give a
// character that is not a digit.
std::string order(const StyleList& list) {
    std::string names;
    for (unsigned i = 0; i < list.length(); ++i)
        names += static_cast<char>('0' + static_cast<ProbeRule*>(list.item(i))->insertions);
    return names;
}

TEST(StyleSheetObjectsTest, ListInsertionAndRemoval) {
    RefPtr<CSSStyleSheet> sheet = CSSStyleSheet::create();
    int destroyed = 0;
    // Gives the probe the sheet as parent before it is in the list, so the later appends and
    // inserts account for the list's reference and the notification, not for the first link. The
    // sheet is captured by reference and must still be set when this runs.
    auto make = [&] { return adoptRef(new ProbeRule(sheet.get(), &destroyed)); };
    RefPtr<ProbeRule> a = make(), b = make(), c = make(), d = make();
    sheet->append(a);
    sheet->insert(0, b);   // before a
    sheet->insert(2, c);   // at the length: appended
    sheet->insert(100, d); // past it: appended
    ASSERT_EQ(4u, sheet->length());
    EXPECT_EQ(b.get(), sheet->item(0));
    EXPECT_EQ(a.get(), sheet->item(1));
    EXPECT_EQ(c.get(), sheet->item(2));
    EXPECT_EQ(d.get(), sheet->item(3));
    EXPECT_EQ("1111", order(*sheet));
    EXPECT_EQ(nullptr, sheet->item(4));

    sheet->remove(4); // at the length: nothing
    EXPECT_EQ(4u, sheet->length());
    // The list is b, a, c, d here, so index 1 takes out a and moves c down into its place.
    sheet->remove(1);
    EXPECT_EQ(3u, sheet->length());
    EXPECT_EQ(c.get(), sheet->item(1));
    // a is still held here; its parent link no longer points at the sheet.
    EXPECT_EQ(nullptr, a->parent());
    // The one reference left is the local RefPtr, which shows that the list gave up its own.
    EXPECT_EQ(1, a->refCount());

    // The sheet's destruction clears the links of children kept elsewhere and releases the rest.
    RefPtr<ProbeRule> kept = b;
    // These three lines drop the test's references while the sheet is still alive. Afterwards c
    // and d are held by the list alone, whereas b is also held by kept.
    b = nullptr;
    c = nullptr;
    d = nullptr;
    sheet = nullptr;
    // Only c and d die with the sheet; a was removed earlier and is still held by its local, and b
    // survives through kept.
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(nullptr, kept->parent());
}

TEST(StyleSheetObjectsTest, CheckLoadedGoesUpToTheParent) {
    // Overrides checkLoaded to end the climb and count arrivals. Neither probe overrides it, so
    // the call on inner has to pass through rule to get here. Nothing is put into a list, because
    // the parent links alone carry the call.
    class Sheet final : public StyleList {
    public:
        Sheet() : StyleList(nullptr) {}
        void checkLoaded() override { ++checks; }
        int checks = 0;
    };
    RefPtr<Sheet> sheet = adoptRef(new Sheet);
    RefPtr<ProbeRule> rule = adoptRef(new ProbeRule(sheet.get(), nullptr));
    RefPtr<ProbeRule> inner = adoptRef(new ProbeRule(rule.get(), nullptr));
    inner->checkLoaded();
    EXPECT_EQ(1, sheet->checks);
}

// Copies the pointer and length pair into a vector so that rows can be compared by value. An id
// without a row gives a null pointer and length 0, which makes an empty range and so an empty
// vector.
std::vector<int> longhands(int property) {
    CSSPropertyLonghand longhand = longhandForProperty(property);
    return std::vector<int>(longhand.properties(), longhand.properties() + longhand.length());
}

TEST(ShorthandTableTest, EveryRow) {
    // Four groups of three ids. Rows 1026, 1020, 1010 and 1016 are these groups in turn, while
    // 1015, 1025 and 1030 take the first, second and third id of every group: 1015 gives 1027,
    // 1021, 1011, 1017.
    const std::vector<int> border = {1027, 1028, 1029, 1021, 1022, 1023,
                                     1011, 1012, 1013, 1017, 1018, 1019};
    struct Row {
        int shorthand;
        std::vector<int> longhands;
    } rows[] = {
        {1026, {1027, 1028, 1029}},
        {1020, {1021, 1022, 1023}},
        {1010, {1011, 1012, 1013}},
        {1016, {1017, 1018, 1019}},
        {1009, border},
        {1015, {1027, 1021, 1011, 1017}},
        {1025, {1028, 1022, 1012, 1018}},
        {1030, {1029, 1023, 1013, 1019}},
        {1005, {1006, 1007}},
        {1024, {1146, 1151}},
        {1055, {1056, 1057, 1058}},
        {1059, {1063, 1062, 1060, 1061}},
        {1179, {1181, 1178}},
        {1182, {1183, 1184, 1185, 1187, 1186}},
        {1070, {1071, 1072, 1073, 1074}},
        {1078, {1082, 1081, 1079, 1080}},
        {1212, {1213, 1214}},
        {1001, {1002, 1138, 1003, 1004, 1140, 1006, 1007, 1008}},
        {1173, {1172, 1166}},
        {1168, {1169, 1170, 1171}},
        {1075, {1076, 1077}},
        {1148, {1150, 1149, 1143, 1144}},
        {1195, {1196, 1197}},
        {1188, {1189, 1191, 1193, 1194, 1196, 1197, 1198}},
        {1129, {1134, 1132, 1135, 1130, 1133, 1131}},
        {1221, {1224, 1223, 1225, 1222}},
        {1216, {1217, 1218}},
    };
    // Pins the number of rows, so one that gets lost in an edit is noticed instead of silently
    // going untested.
    EXPECT_EQ(27u, sizeof(rows) / sizeof(rows[0]));
    for (const Row& row : rows)
        EXPECT_EQ(row.longhands, longhands(row.shorthand)) << row.shorthand;

    // The per-side rows are slices of the border row's one array.
    const int* all = longhandForProperty(1009).properties();
    // These compare addresses, not contents: equal ids in a separate array would fail. The offsets
    // step by three, the length of one group.
    EXPECT_EQ(all, longhandForProperty(1026).properties());
    EXPECT_EQ(all + 3, longhandForProperty(1020).properties());
    EXPECT_EQ(all + 6, longhandForProperty(1010).properties());
    EXPECT_EQ(all + 9, longhandForProperty(1016).properties());

    // Longhands, ids without a row and the map's own markers give {null, 0}.
    for (int property : {1027, 1215, 1002, 5, 0, -1, -2, 0x7FFFFFFF}) {
        CSSPropertyLonghand none = longhandForProperty(property);
        EXPECT_EQ(nullptr, none.properties()) << property;
        EXPECT_EQ(0u, none.length()) << property;
    }
    // All the lookups above, hits and misses alike, must have shared a single fill of the table.
    EXPECT_EQ(1u, shorthandTableFillCount());
}

} // namespace
} // namespace Tessaron
