#include "core/platform/DOMImplementation.h"

#include <gtest/gtest.h>

using namespace Tessaron;

TEST(DOMImplementation, IsXMLMIMEType) {
    struct Case {
        const char* type;
        bool expected;
    } cases[] = {
        {"text/xml", true},
        {"application/xml", true},
        {"TEXT/XML", true},
        {"image/svg+xml", true},
        {"application/xhtml+xml", true},
        {"application/rss+XML", true},
        {"application/vnd.x_y-z~!$^{}|.%'`#&*+xml", true},
        {"text/html", false},
        {"text/xsl", false},
        {"text/plain", false},
        {"+xml", false},
        {"a/+xml", false},
        {"/b+xml", false},
        {"a/b+xml;charset=utf-8", false},
        {"a b/c+xml", false},
        {"a/b/c+xml", false},
        {"application/xml ", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DOMImplementation::isXMLMIMEType(c.type), c.expected) << c.type;
    EXPECT_FALSE(DOMImplementation::isXMLMIMEType(String()));
}
