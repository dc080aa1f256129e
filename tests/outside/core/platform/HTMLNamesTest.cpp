#include "core/platform/HTMLNames.h"

#include <gtest/gtest.h>

using namespace Tessaron;

TEST(HTMLNames, TagNamesAreSharedAtomsInTheXHTMLNamespace) {
    HTMLNames::init();
    HTMLNames::init();
    const struct {
        const QualifiedName& name;
        const char* text;
    } tags[] = {
        {HTMLNames::baseTag, "base"},     {HTMLNames::headTag, "head"},
        {HTMLNames::htmlTag, "html"},     {HTMLNames::linkTag, "link"},
        {HTMLNames::metaTag, "meta"},     {HTMLNames::noscriptTag, "noscript"},
        {HTMLNames::objectTag, "object"}, {HTMLNames::scriptTag, "script"},
        {HTMLNames::styleTag, "style"},   {HTMLNames::titleTag, "title"},
    };
    for (const auto& tag : tags) {
        ASSERT_FALSE(tag.name.isNull()) << tag.text;
        EXPECT_EQ(tag.name.localName().impl(), AtomicString(tag.text).impl()) << tag.text;
        EXPECT_TRUE(tag.name.prefix().isNull());
        EXPECT_EQ(tag.name.namespaceURI(), HTMLNames::xhtmlNamespaceURI);
        EXPECT_EQ(tag.name.toString(), String(tag.text));
    }
    EXPECT_EQ(HTMLNames::xhtmlNamespaceURI, String("http://www.w3.org/1999/xhtml"));
}

TEST(QualifiedName, EqualityByRecordOrByAtoms) {
    HTMLNames::init();
    QualifiedName title(AtomicString(), AtomicString("title"), HTMLNames::xhtmlNamespaceURI);
    EXPECT_EQ(title, HTMLNames::titleTag);
    EXPECT_NE(title.impl(), HTMLNames::titleTag.impl());

    QualifiedName prefixed(AtomicString("h"), AtomicString("title"), HTMLNames::xhtmlNamespaceURI);
    EXPECT_NE(prefixed, HTMLNames::titleTag);
    EXPECT_TRUE(prefixed.matches(HTMLNames::titleTag));
    EXPECT_EQ(prefixed.toString(), String("h:title"));

    QualifiedName otherNamespace(AtomicString(), AtomicString("title"), AtomicString("urn:x"));
    EXPECT_FALSE(otherNamespace.matches(HTMLNames::titleTag));

    QualifiedName null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.localName().isNull());
    EXPECT_EQ(null, QualifiedName());
}
