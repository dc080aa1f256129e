/*
 * Pins down what style values answer through the shared CSSValue interface: their type predicates,
 * text form, parser form and the subresource URLs they add. Most checks are tables that build a
 * value from parts and compare its whole cssText, so separators, quoting and gaps for absent parts
 * all count. The composite values (font, shadow, border image) are assembled from primitive values
 * made by two small helpers. Reference counting runs beneath it all: values are held in RefPtr,
 * and a few tests count references or destructor runs to show who owns a part.
 */
#include "core/document/css/CSSPrimitiveValue.h"
#include "core/document/css/CSSValueKeywords.h"
#include "document/style/CSSBorderImageValue.h"
#include "document/style/FontFamilyValue.h"
#include "document/style/FontValue.h"
#include "document/style/ShadowValue.h"

#include <gtest/gtest.h>

namespace Tessaron {
namespace {

// The smallest value: only the text form is its own.
class PlainValue final : public CSSValue {
public:
    // Keeps only a pointer to the caller's counter, so the counter must outlive the value.
    explicit PlainValue(int* destroyed) : m_destroyed(destroyed) {}
    // Counts destructor runs, which lets a test see the exact release that deletes the object.
    ~PlainValue() override { ++*m_destroyed; }
    String cssText() const override { return "plain"; }

private:
    int* m_destroyed;
};

// Nothing but cssText is overridden here, so the answers below come from the base class. A
// subclass has to override a predicate to be recognised as that kind.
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

    // The base hands the parser a blank value: id and unit are 0, and the string and function
    // pointers are null.
    CSSParserValue parsed = value->parserValue();
    EXPECT_EQ(0, parsed.id);
    EXPECT_FALSE(parsed.isInt);
    EXPECT_EQ(0.0, parsed.fValue);
    EXPECT_EQ(nullptr, parsed.string.characters);
    EXPECT_EQ(0, parsed.string.length);
    EXPECT_EQ(0, parsed.unit);
    EXPECT_EQ(nullptr, parsed.function);

    // A value without resources must leave the caller's set as it was.
    SubresourceURLSet urls;
    value->addSubresourceStyleURLs(urls, nullptr);
    EXPECT_TRUE(urls.isEmpty());

    // Two references now exist. Clearing the first leaves one, so the counter is still 0 until the
    // second goes.
    RefPtr<CSSValue> other = value;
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
    for (const Case& c : cases) {
        // The expected text is streamed as well, so a failure names its row.
        EXPECT_EQ(String(c.text), c.value->cssText()) << c.text;
        EXPECT_TRUE(c.value->isPrimitiveValue());
        EXPECT_EQ(CSSValue::CSS_PRIMITIVE_VALUE, c.value->cssValueType());
        EXPECT_FALSE(c.value->isQuirkValue());
        // A primitive value refuses to be reparsed from text, even from text that would be a valid
        // length.
        EXPECT_FALSE(c.value->parseString("1px", false));
    }
}

TEST(CSSValueTest, PrimitiveParserValues) {
    // The temporary value dies at the end of this statement. That is fine here because id and unit
    // are plain numbers held in the result.
    CSSParserValue ident = CSSPrimitiveValue::createIdentifier(CSSValueBold)->parserValue();
    EXPECT_EQ(CSSValueBold, ident.id);
    EXPECT_EQ(CSSPrimitiveValue::CSS_IDENT, ident.unit);

    CSSParserValue number =
        CSSPrimitiveValue::create(3, CSSPrimitiveValue::CSS_NUMBER)->parserValue();
    // A whole number such as 3 is flagged as an integer, while 1e300, far outside the range of
    // int, is not.
    EXPECT_TRUE(number.isInt);
    EXPECT_EQ(3.0, number.fValue);
    EXPECT_FALSE(
        CSSPrimitiveValue::create(1e300, CSSPrimitiveValue::CSS_NUMBER)->parserValue().isInt);

    // The value is kept in a named reference because the parser string points at its characters
    // instead of copying them. The pointer comparison below proves this, so the value must outlive
    // its parser form.
    RefPtr<CSSPrimitiveValue> text =
        CSSPrimitiveValue::create("abc", CSSPrimitiveValue::CSS_STRING);
    CSSParserValue string = text->parserValue();
    EXPECT_EQ(3, string.string.length);
    EXPECT_EQ(text->getStringValue().characters(), string.string.characters);
}

// An image value is a primitive of URI type as well, so code that handles primitives can write it
// out unchanged.
TEST(CSSValueTest, ImageValueIsAURIThatAddsItsURL) {
    RefPtr<CSSImageValue> image = CSSImageValue::create("http://h/a.png");
    EXPECT_TRUE(image->isImageValue());
    EXPECT_EQ(CSSPrimitiveValue::CSS_URI, image->primitiveType());
    EXPECT_EQ(String("url(http://h/a.png)"), image->cssText());

    SubresourceURLSet urls;
    image->addSubresourceStyleURLs(urls, nullptr);
    // A keyword adds no URL, so the set still holds just the image's one entry.
    CSSPrimitiveValue::createIdentifier(CSSValueNone)->addSubresourceStyleURLs(urls, nullptr);
    EXPECT_EQ(1u, urls.size());
    EXPECT_TRUE(urls.contains("http://h/a.png"));
}

} // namespace
} // namespace Tessaron

namespace Tessaron {
namespace {

// Returns a reference in transit: whoever receives it becomes the owner.
PassRefPtr<CSSPrimitiveValue> px(double value) {
    return CSSPrimitiveValue::create(value, CSSPrimitiveValue::CSS_PX);
}

PassRefPtr<CSSPrimitiveValue> ident(int id) {
    return CSSPrimitiveValue::createIdentifier(id);
}

// Parts are joined by single spaces, except that the line height follows the size after a slash,
// as in 12px/2. Without a size a space goes before the slash, even when nothing precedes it, which
// gives the text " /2".
TEST(CSSValueTextTest, FontValue) {
    struct Case {
        // The flags stand in the order in which the parts appear in the text.
        bool style, variant, weight, size, lineHeight, family;
        const char* text;
    } cases[] = {
        {true, false, false, true, true, true, "italic 12px/2 serif"},
        {false, false, false, false, true, false, " /2"},
        {false, false, true, false, true, false, "bold /2"},
        {false, false, true, true, true, false, "bold 12px/2"},
        {true, true, true, true, false, true, "italic small-caps bold 12px serif"},
        {false, false, false, false, false, true, "serif"},
        {false, false, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        RefPtr<FontValue> font = FontValue::create();
        // A part whose flag is false stays null, and cssText has to skip it.
        if (c.style)
            font->style = ident(CSSValueItalic);
        if (c.variant)
            font->variant = ident(CSSValueSmallCaps);
        if (c.weight)
            font->weight = ident(CSSValueBold);
        if (c.size)
            font->size = px(12);
        if (c.lineHeight)
            font->lineHeight = CSSPrimitiveValue::create(2, CSSPrimitiveValue::CSS_NUMBER);
        if (c.family)
            font->family = FontFamilyValue::create("serif");
        EXPECT_EQ(String(c.text), font->cssText()) << c.text;
        EXPECT_TRUE(font->isFontValue());
    }
}

// The colour is the last argument but the first part of the text. Absent parts leave no gap: with
// only the second and fourth lengths the result is "2px 4px".
TEST(CSSValueTextTest, ShadowValue) {
    RefPtr<CSSPrimitiveValue> red = CSSPrimitiveValue::create("red", CSSPrimitiveValue::CSS_ATTR);
    EXPECT_EQ(String("attr(red) 1px 2px 3px 4px"),
              ShadowValue::create(px(1), px(2), px(3), px(4), red)->cssText());
    EXPECT_EQ(String("attr(red)"),
              ShadowValue::create(nullptr, nullptr, nullptr, nullptr, red)->cssText());
    EXPECT_EQ(String("1px"),
              ShadowValue::create(px(1), nullptr, nullptr, nullptr, nullptr)->cssText());
    EXPECT_EQ(String("2px 4px"),
              ShadowValue::create(nullptr, px(2), nullptr, px(4), nullptr)->cssText());

    // The constructor takes the references over.
    RefPtr<CSSPrimitiveValue> x = px(5);
    // The raw pointer is taken before release() empties the reference. It stays valid because the
    // shadow then owns the value, and a count of 1 shows that no extra reference was taken.
    CSSPrimitiveValue* raw = x.get();
    RefPtr<ShadowValue> shadow =
        ShadowValue::create(x.release(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, x.get());
    EXPECT_EQ(1, raw->refCount());
}

// The seven parts are the image, four slices and two rules, joined by six spaces. With no slices,
// four empty parts leave five spaces in a row between the URL and the first rule.
TEST(CSSValueTextTest, BorderImageAlwaysWritesSevenParts) {
    RefPtr<Rect> slices = Rect::create();
    slices->setTop(px(1));
    slices->setRight(px(2));
    slices->setBottom(px(3));
    slices->setLeft(px(4));
    RefPtr<CSSBorderImageValue> full = CSSBorderImageValue::create(
        CSSImageValue::create("b.png"), slices, CSSValueStretch, CSSValueRound);
    EXPECT_EQ(String("url(b.png) 1px 2px 3px 4px stretch round"), full->cssText());

    // Missing parts stay in place as empty ones.
    EXPECT_EQ(
        String(" 1px 2px 3px 4px repeat repeat"),
        CSSBorderImageValue::create(nullptr, slices, CSSValueRepeat, CSSValueRepeat)->cssText());
    EXPECT_EQ(String("url(b.png)     stretch stretch"),
              CSSBorderImageValue::create(CSSImageValue::create("b.png"), nullptr, CSSValueStretch,
                                          CSSValueStretch)
                  ->cssText());

    // The URL comes from the image part. A border image without one adds nothing, so the size
    // stays 1.
    SubresourceURLSet urls;
    full->addSubresourceStyleURLs(urls, nullptr);
    EXPECT_TRUE(urls.contains("b.png"));
    CSSBorderImageValue::create(nullptr, nullptr, 0, 0)->addSubresourceStyleURLs(urls, nullptr);
    EXPECT_EQ(1u, urls.size());
}

// Bracketed endings are cut off as long as each is a matching pair with a space before it: "A (B)
// [C]" loses both. Each cut takes one space only, so "A  (B)" keeps a trailing one. A name that is
// not an identifier, such as one with a space or a leading digit, is quoted, with quotes and
// backslashes escaped.
TEST(CSSValueTextTest, FamilyNames) {
    struct Case {
        const char* written;
        const char* name;
        const char* text;
    } cases[] = {
        {"Arial", "Arial", "Arial"},
        {"Times New Roman", "Times New Roman", "'Times New Roman'"},
        {"9x", "9x", "'9x'"},
        {"-x", "-x", "-x"},
        {"_a9", "_a9", "_a9"},
        {"O'Reilly", "O'Reilly", "'O\\'Reilly'"},
        {"a\\b", "a\\b", "'a\\\\b'"},
        {"", "", "''"},
        {"Foo (Bar) (Baz)", "Foo", "Foo"},
        {"Foo [x]", "Foo", "Foo"},
        {"(x)", "(x)", "'(x)'"},
        {"Foo(x)", "Foo(x)", "'Foo(x)'"},
        {"A (B", "A (B", "'A (B'"},
        {"A (B) [C]", "A", "A"},
        {"A [B)", "A [B)", "'A [B)'"},
        {"A  (B)", "A ", "'A '"},
    };
    for (const Case& c : cases) {
        RefPtr<FontFamilyValue> family = FontFamilyValue::create(c.written);
        EXPECT_EQ(String(c.name), family->familyName()) << c.written;
        EXPECT_EQ(String(c.text), family->cssText()) << c.written;
        EXPECT_EQ(CSSPrimitiveValue::CSS_STRING, family->primitiveType());
        // The name lives apart from the primitive's string: the type says string, yet
        // getStringValue is empty. Callers need familyName instead.
        EXPECT_EQ(String(""), family->getStringValue());
    }

    // A non-ASCII first letter makes an identifier.
    const UChar accented[] = {0xE9, 't', 'e'};
    // The length is passed because the array has no terminator.
    EXPECT_EQ(String(accented, 3), FontFamilyValue::create(String(accented, 3))->cssText());
}

// Endings in brackets are cut when the value is created, not when words are appended, so an
// appended "(x)" survives.
TEST(CSSValueTextTest, AppendSpaceSeparatedDoesNotTrimAgain) {
    RefPtr<FontFamilyValue> family = FontFamilyValue::create("Times");
    const UChar words[] = {'N', 'e', 'w', ' ', '(', 'x', ')'};
    // The length of 3 takes just "New" from the array. Offset 4 below skips the space and starts
    // at the bracket.
    family->appendSpaceSeparated(words, 3);
    EXPECT_EQ(String("Times New"), family->familyName());
    family->appendSpaceSeparated(words + 4, 3);
    EXPECT_EQ(String("Times New (x)"), family->familyName());
    // Appending nothing still writes the separating space, which shows up before the closing
    // quote.
    family->appendSpaceSeparated(nullptr, 0);
    EXPECT_EQ(String("'Times New (x) '"), family->cssText());
}

} // namespace
} // namespace Tessaron
