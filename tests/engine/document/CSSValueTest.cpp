/*
 * Checks what a minimal CSSValue subclass inherits from its base, then what primitive and image
 * values add: text form, kind queries, conversion to a parser value and the collecting of
 * subresource URLs. Values are held through RefPtr, and the first test counts destructor runs to
 * see when the last reference goes. The primitive tests compare literal inputs with expected texts
 * and parser fields. The image test treats an image as a URI primitive that also contributes its
 * URL to a set.
 */
#include "core/CSSPrimitiveValue.h"
#include "core/CSSValueKeywords.h"

#include <gtest/gtest.h>

namespace Tessaron {
namespace {

// The smallest value: only the text form is its own.
class PlainValue final : public CSSValue {
public:
    // The counter is borrowed, so it must outlive each reference to the value; the test declares
    // it before the RefPtr for that reason.
    explicit PlainValue(int* destroyed) : m_destroyed(destroyed) {}
    ~PlainValue() override { ++*m_destroyed; }
    String cssText() const override { return "plain"; }

private:
    int* m_destroyed;
};

TEST(CSSValueTest, BaseAnswersTheCustomTypeAndNoKind) {
    int destroyed = 0;
    RefPtr<CSSValue> value = adoptRef(new PlainValue(&destroyed));
    EXPECT_EQ(CSSValue::CSS_CUSTOM, value->cssValueType());
    EXPECT_FALSE(value->isFontValue());
    EXPECT_FALSE(value->isImageGeneratorValue());
    EXPECT_FALSE(value->isImageValue());
    EXPECT_FALSE(value->isImplicitInitialValue());
    EXPECT_FALSE(value->isPrimitiveValue());
    EXPECT_FALSE(value->isTimingFunctionValue());
    EXPECT_FALSE(value->isValueList());
    EXPECT_FALSE(value->isVelmoraCSSTransformValue());
    EXPECT_FALSE(value->isVariableDependentValue());

    CSSParserValue parsed = value->parserValue();
    EXPECT_EQ(0, parsed.id);
    EXPECT_FALSE(parsed.isInt);
    EXPECT_EQ(0.0, parsed.fValue);
    EXPECT_EQ(nullptr, parsed.string.characters);
    EXPECT_EQ(0, parsed.string.length);
    EXPECT_EQ(0, parsed.unit);
    EXPECT_EQ(nullptr, parsed.function);

    SubresourceURLSet urls;
    value->addSubresourceStyleURLs(urls, nullptr);
    EXPECT_TRUE(urls.isEmpty());

    RefPtr<CSSValue> other = value;
    // Two pointers share the value here, so dropping the first must leave the counter at 0.
    value = nullptr;
    EXPECT_EQ(0, destroyed);
    other = nullptr; // the last release runs the subclass's destructor
    EXPECT_EQ(1, destroyed);
}

TEST(CSSValueTest, PrimitiveTexts) {
    struct Case {
        RefPtr<CSSPrimitiveValue> value;
        const char* text;
    } cases[] = {
        {CSSPrimitiveValue::create(12, CSSPrimitiveValue::CSS_PX), "12px"},
        {CSSPrimitiveValue::create(1.5, CSSPrimitiveValue::CSS_EMS), "1.5em"},
        {CSSPrimitiveValue::create(50, CSSPrimitiveValue::CSS_PERCENTAGE), "50%"},
        {CSSPrimitiveValue::create(2, CSSPrimitiveValue::CSS_NUMBER), "2"},
        {CSSPrimitiveValue::create("a\"b\\", CSSPrimitiveValue::CSS_STRING), "\"a\\\"b\\\\\""},
        {CSSPrimitiveValue::create("x.png", CSSPrimitiveValue::CSS_URI), "url(x.png)"},
        {CSSPrimitiveValue::createIdentifier(CSSValueStretch), "stretch"},
        {CSSPrimitiveValue::createIdentifier(CSSValueRepeat), "repeat"},
        {CSSPrimitiveValue::createIdentifier(CSSValueRound), "round"},
        {CSSPrimitiveValue::createIdentifier(CSSValueSmallCaps), "small-caps"},
        {CSSPrimitiveValue::createIdentifier(0), ""},
        {CSSPrimitiveValue::createIdentifier(100000), ""},
    };
    // The last two rows hold identifier 0 and one far too large, 100000; both must give an empty
    // text instead of reading outside the keyword table.
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text), c.value->cssText()) << c.text;
        EXPECT_TRUE(c.value->isPrimitiveValue());
        EXPECT_EQ(CSSValue::CSS_PRIMITIVE_VALUE, c.value->cssValueType());
        EXPECT_FALSE(c.value->isQuirkValue());
        EXPECT_FALSE(c.value->parseString("1px", false));
    }
}

TEST(CSSValueTest, PrimitiveParserValues) {
    CSSParserValue ident = CSSPrimitiveValue::createIdentifier(CSSValueBold)->parserValue();
    EXPECT_EQ(CSSValueBold, ident.id);
    EXPECT_EQ(CSSPrimitiveValue::CSS_IDENT, ident.unit);

    CSSParserValue number =
        CSSPrimitiveValue::create(3, CSSPrimitiveValue::CSS_NUMBER)->parserValue();
    EXPECT_TRUE(number.isInt);
    EXPECT_EQ(3.0, number.fValue);
    // A whole number counts as an int only if it also fits one: 3 does, while 1e300 has no
    // fraction but lies far beyond the int range.
    EXPECT_FALSE(
        CSSPrimitiveValue::create(1e300, CSSPrimitiveValue::CSS_NUMBER)->parserValue().isInt);

    // The parser value points into the string's own buffer without copying it, as the pointer
    // comparison below shows. The primitive is therefore kept in a RefPtr while its characters are
    // read.
    RefPtr<CSSPrimitiveValue> text =
        CSSPrimitiveValue::create("abc", CSSPrimitiveValue::CSS_STRING);
    CSSParserValue string = text->parserValue();
    EXPECT_EQ(3, string.string.length);
    EXPECT_EQ(text->getStringValue().characters(), string.string.characters);
}

TEST(CSSValueTest, ImageValueIsAURIThatAddsItsURL) {
    RefPtr<CSSImageValue> image = CSSImageValue::create("http://h/a.png");
    EXPECT_TRUE(image->isImageValue());
    EXPECT_EQ(CSSPrimitiveValue::CSS_URI, image->primitiveType());
    EXPECT_EQ(String("url(http://h/a.png)"), image->cssText());

    SubresourceURLSet urls;
    image->addSubresourceStyleURLs(urls, nullptr);
    // An identifier contributes no URL, so the shared set still has one entry after both calls.
    CSSPrimitiveValue::createIdentifier(CSSValueNone)->addSubresourceStyleURLs(urls, nullptr);
    EXPECT_EQ(1u, urls.size());
    EXPECT_TRUE(urls.contains("http://h/a.png"));
}

} // namespace
} // namespace Tessaron
