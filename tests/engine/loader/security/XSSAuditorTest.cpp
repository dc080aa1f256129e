// The reflected-script filter over pages built in code: request URLs and posted bodies that
// hold the script, decoded as the page would have read them.
#include "loader/security/XSSAuditor.h"

#include "core/document/dom/Document.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/page/ScriptController.h"
#include "core/loader/security/PreloadScanner.h"
#include "network/FormData.h"
#include "platform/text/SegmentedString.h"
#include "platform/text/TextEncoding.h"
#include "platform/text/TextResourceDecoder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tessaron;
using TestStrings::utf8;

namespace {

// Shows a document of the URL in the frame, loaded by a request with the body (if any).
void load(Frame* frame, const char* url, const char* body = nullptr, bool withDecoder = true) {
    // The document and the request get the same URL, and a body goes on the request only. That
    // lets a row put the script in the posted body while the URL holds no trace of it.
    RefPtr<Document> document = Document::create();
    document->setURL(KURL(String::fromUTF8(url)));
    if (withDecoder)
        document->setDecoder(TextResourceDecoder::create("text/html", "UTF-8"));
    frame->setDocument(document);
    ResourceRequest request(KURL(String::fromUTF8(url)));
    // A null body leaves the request without one. The length comes from strlen, so a body cannot
    // contain a null character.
    if (body)
        request.setHTTPBody(FormData::create(body, strlen(body)));
    frame->loader()->setDocumentLoader(DocumentLoader::create(request));
}

struct FilteredPage {
    explicit FilteredPage(bool filterOn = true) {
        page.settings()->setXSSAuditorEnabled(filterOn);
        RefPtr<Frame> frame = Frame::create(&page);
        // The page takes over the frame here. The local reference ends with the constructor, so
        // the raw pointer kept below is valid only as long as the page is.
        page.setMainFrame(frame);
        main = frame.get();
    }
    XSSAuditor* auditor() const { return main->script()->xssAuditor(); }

    Page page;
    Frame* main;
};

TEST(XSSAuditor, InlineHandlersFoundInTheRequestAreRefused) {
    struct Case {
        const char* url;
        const char* body;
        const char* code;
        bool allowed;
    };
    // Decoding goes through two layers, escapes first and character references second. For example
    // "alert(%26quot;x%26%2334;)" becomes "alert(&quot;x&#34;)" and then the text alert("x"),
    // which equals the handler's code and is refused.
    const Case cases[] = {
        // Percent escapes and "+" as the page would have read them.
        {"http://site.example/s?q=%3Cb%20onclick%3D%22alert(%27hi%27)%22%3E", nullptr,
         "alert('hi')", false},
        {"http://site.example/s?q=alert(%22two+words%22)", nullptr, "alert(\"two words\")", false},
        // Without regard to case.
        {"http://site.example/s?q=ALERT(1)", nullptr, "alert(1)", false},
        // Character references inside the escapes.
        {"http://site.example/s?q=alert(%26quot;x%26%2334;)", nullptr, "alert(\"x\")", false},
        {"http://site.example/s?q=alert(%26%23x1F600;)", nullptr, "alert(\xF0\x9F\x98\x80)", false},
        // Text outside ASCII before the script, escaped and raw.
        {"http://site.example/s?n=%C3%A9t%C3%A9&q=alert(2)", nullptr, "alert(2)", false},
        {"http://site.example/s?n=\xC3\xBC\xE2\x82\xAC&q=alert(3)", nullptr, "alert(3)", false},
        {"http://site.example/s?n=%C3%A9t%C3%A9&q=x", nullptr, "\xC3\xA9t\xC3\xA9", false},
        // Only in the posted body.
        {"http://site.example/post", "comment=alert(4)%3B&x=1", "alert(4);", false},
        {"http://site.example/post", "comment=alert(4)%3B&x=1", "alert(5)", true},
        // Not in the request at all, or longer than all of it.
        {"http://site.example/s?q=hello", nullptr, "alert(6)", true},
        {"http://a.example/?q=x", nullptr, "http://a.example/?q=x", true},
        {"http://site.example/s?q=alert(7)", nullptr, "", true},
        // A page from a data URL refuses nothing.
        {"data:text/html,alert(8)", nullptr, "alert(8)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new page for each row, so no row can see the request of the one before.
        FilteredPage filtered;
        load(filtered.main, c.url, c.body);
        EXPECT_EQ(
            filtered.auditor()->canCreateInlineEventListener("onclick", String::fromUTF8(c.code)),
            c.allowed);
    }
}

TEST(XSSAuditor, EveryCheckAllowsWhileTheFilterIsOffOrThereIsNoDecoder) {
    // Holds both a script and a script address, so each check below has something in the request
    // to refuse.
    const char* url = "http://site.example/s?q=alert(1)&u=http://evil.example/x.js";
    for (bool filterOn : {false, true}) {
        for (bool withDecoder : {false, true}) {
            FilteredPage filtered(filterOn);
            load(filtered.main, url, nullptr, withDecoder);
            XSSAuditor* auditor = filtered.auditor();
            // Of the four combinations only one refuses: filter on and decoder present.
            bool allowed = !filterOn || !withDecoder;
            SCOPED_TRACE(std::to_string(filterOn) + std::to_string(withDecoder));
            EXPECT_EQ(auditor->isEnabled(), filterOn);
            EXPECT_EQ(auditor->canEvaluate("alert(1)"), allowed);
            EXPECT_EQ(auditor->canEvaluateJavaScriptURL("alert(1)"), allowed);
            EXPECT_EQ(auditor->canCreateInlineEventListener("onload", "alert(1)"), allowed);
            // The first argument is the text that stands before the address. Here "u=" and the
            // address follow each other in the request, so the two are found together.
            EXPECT_EQ(auditor->canLoadExternalScriptFromSrc("u=", "http://evil.example/x.js"),
                      allowed);
            EXPECT_EQ(auditor->canLoadObject("http://evil.example/x.js"), allowed);
            EXPECT_EQ(auditor->canSetBaseElementURL("http://evil.example/x.js"), allowed);
        }
    }
    // A frame without settings (no page) has the filter off.
    RefPtr<Frame> orphan = Frame::create(nullptr);
    EXPECT_FALSE(orphan->script()->xssAuditor()->isEnabled());
}

// Uses two frames on one page, the child first blank and then with a URL of its own, to show whose
// request is searched in each state.
TEST(XSSAuditor, BlankChildFrameSearchesItsParentsRequest) {
    FilteredPage filtered;
    load(filtered.main, "http://site.example/?q=alert(9)");
    RefPtr<Frame> child = Frame::create(&filtered.page);
    // The child has to be in the tree before the check, as that is how it reaches its parent.
    filtered.main->tree()->appendChild(child);
    // This URL contains no script, so the refusal below can only come from the parent's request.
    load(child.get(), "about:blank");
    EXPECT_FALSE(
        child->script()->xssAuditor()->canCreateInlineEventListener("onclick", "alert(9)"));

    // A child showing a page of its own is judged by its own request only.
    load(child.get(), "http://site.example/frame");
    EXPECT_TRUE(child->script()->xssAuditor()->canCreateInlineEventListener("onclick", "alert(9)"));
}

// The request names both hosts. The document's own host passes although its address is in the
// query, and "/x/" passes because it resolves to that host. On the other host "/y/" is refused
// because the request holds it, and "/z/" passes because it does not.
TEST(XSSAuditor, BaseURLOnTheDocumentsOwnHostIsAlwaysAllowed) {
    FilteredPage filtered;
    load(filtered.main, "http://site.example/p?b=http://site.example/x/&c=http://evil.example/y/");
    XSSAuditor* auditor = filtered.auditor();
    EXPECT_TRUE(auditor->canSetBaseElementURL("http://site.example/x/"));
    EXPECT_TRUE(auditor->canSetBaseElementURL("/x/"));
    EXPECT_FALSE(auditor->canSetBaseElementURL("http://evil.example/y/"));
    EXPECT_TRUE(auditor->canSetBaseElementURL("http://evil.example/z/"));
}

TEST(XSSAuditor, DecodeURLFlags) {
    struct Case {
        const char* text;
        // In the same order as the last four parameters of decodeURL.
        bool keepNul, keepControl, decodeEntities, keepUndecodable;
        std::string decoded; // UTF-8
    };
    // In the second row the bytes E2 82 AC form the euro sign, while FF is not valid UTF-8 and
    // stays as "%FF", like "%zz" and the lone "%". "&#0;" turns into U+FFFD unless undecodable
    // references are kept; "&bogus;" stays in either case. The literal "\x01" is split from "c"
    // because a hex escape would take in the "c" as another digit, and the string holding a null
    // needs its length given.
    const Case cases[] = {
        {"a+b%20c", false, false, false, false, "a b c"},
        {"%E2%82%AC%FF%zz%", false, false, false, false, "\xE2\x82\xAC%FF%zz%"},
        {"a%00b%01c", false, true, false, false,
         "ab\x01"
         "c"},
        {"a%00b%01c", true, false, false, false, std::string("a\0bc", 4)},
        {"%01%02", false, false, false, false, "\x01\x02"},
        {"%26lt;%26bogus;%26%230;", false, false, true, false, "<&bogus;\xEF\xBF\xBD"},
        {"%26lt;%26bogus;%26%230;", false, false, true, true, "<&bogus;&#0;"},
        {"%26lt;%26bogus;%26%230;", false, false, false, false, "&lt;&bogus;&#0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String decoded = XSSAuditor::decodeURL(c.text, TextEncoding("UTF-8"), c.keepNul,
                                               c.keepControl, c.decodeEntities, c.keepUndecodable);
        EXPECT_EQ(utf8(decoded), c.decoded);
    }
    // The accepted values tested are the two ends of the range 1 to 0x1F, and 0x7F. Null, the
    // space and 0x80 lie just outside.
    EXPECT_TRUE(isNonNullControlCharacter(1));
    EXPECT_TRUE(isNonNullControlCharacter(0x1F));
    EXPECT_TRUE(isNonNullControlCharacter(0x7F));
    EXPECT_FALSE(isNonNullControlCharacter(0));
    EXPECT_FALSE(isNonNullControlCharacter(' '));
    EXPECT_FALSE(isNonNullControlCharacter(0x80));
}

// Runs Python's html.unescape over each line; each answer is its UTF-16 units in hex.
std::vector<std::vector<unsigned>> pythonUnescape(const std::vector<std::string>& lines) {
    // mkstemp fills in the X characters, so this must be a writable array. The descriptor is
    // closed at once because the stream below opens the file again by its path.
    char path[] = "/tmp/velmora-entities-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    {
        // The block ends the stream's life, which flushes and closes the file before Python reads
        // it.
        std::ofstream out(path);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    // Splitting at newlines leaves an empty piece after the last one, which [:-1] drops. One line
    // is printed per input line, even for an empty answer, so answers and inputs keep the same
    // index. This holds only while no input contains a newline itself.
    std::string command =
        "python3 -c \"import html, sys\n"
        "for line in sys.stdin.read().split('\\n')[:-1]:\n"
        "    u = html.unescape(line).encode('utf-16-le')\n"
        "    print(' '.join('%x' % int.from_bytes(u[i:i + 2], 'little') for i in range(0, "
        "len(u), 2)))\" < " +
        std::string(path);
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::vector<unsigned>> answers;
    if (!pipe) {
        ADD_FAILURE() << "python3 is needed as the oracle of entity decoding";
        return answers;
    }
    char buffer[65536];
    std::string output;
    size_t n;
    // Reads until nothing is left, since the output may be larger than the buffer.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    // Waits for Python to end, so the file is removed only once nobody reads it any more.
    int status = pclose(pipe);
    unlink(path);
    EXPECT_EQ(status, 0) << "python3 is needed as the oracle of entity decoding";
    std::istringstream stream(output);
    std::string line;
    while (std::getline(stream, line)) {
        std::istringstream units(line);
        std::vector<unsigned> answer;
        unsigned unit;
        while (units >> std::hex >> unit)
            answer.push_back(unit);
        answers.push_back(answer);
    }
    return answers;
}

TEST(XSSAuditor, EntityDecodingAgreesWithPython) {
    std::vector<std::string> lines;
    // The letters x and y around each reference show that decoding takes neither too much nor too
    // little. Pairs such as "eacute" and "Eacute" show that names depend on case.
    for (const char* name :
         {"amp",   "lt",       "gt",      "quot",  "nbsp",   "copy", "eacute", "Eacute",
          "AElig", "thetasym", "alefsym", "euro",  "hearts", "rArr", "rarr",   "lowast",
          "zwnj",  "sup1",     "frac34",  "Omega", "omega",  "piv",  "yuml",   "Yuml",
          "oline", "weierp",   "image",   "real",  "trade",  "loz"})
        lines.push_back(std::string("x&") + name + ";y");
    // Chosen around the limits: both sides of the surrogate range (0xD7FF and 0xD800, 0xDFFF and
    // 0xE000), the first supplementary character 0x10000, and 0x110000, one past the last code
    // point.
    const unsigned values[] = {9,      10,      13,      32,     65,       0x80,
                               0x81,   0x8D,    0x9F,    0xA0,   0xFF,     0x100,
                               0x3B1,  0x20AC,  0xD7FF,  0xD800, 0xDFFF,   0xE000,
                               0xFFFD, 0x10000, 0x1F600, 0,      0x110000, 0x7FFFFFFF};
    for (unsigned value : values) {
        char text[64];
        // Writes each value four ways; 65 gives "a&#65;b&#x41;c&#x41;d&#65e". The last form has no
        // ";" and ends at the "e", which is not a decimal digit.
        snprintf(text, sizeof text, "a&#%u;b&#x%X;c&#x%x;d&#%ue", value, value, value, value);
        lines.push_back(text);
    }
    for (const char* text : {"&", "&;", "&#;", "&#x;", "&#xg;", "& amp;", "&bogus;", "&&lt;",
                             "&#65&#66", "tail &#x41", "&#0000065;"})
        lines.push_back(text);

    std::vector<std::vector<unsigned>> expected = pythonUnescape(lines);
    // Stops the test here if Python gave no or too few answers; the loop below indexes both lists
    // together.
    ASSERT_EQ(expected.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        String decoded = XSSAuditor::decodeHTMLEntities(String::fromUTF8(lines[i].c_str()), false);
        // Compared as UTF-16 units, the form Python printed. A character such as U+1F600 therefore
        // counts as two.
        std::vector<unsigned> units(decoded.characters(), decoded.characters() + decoded.length());
        EXPECT_EQ(units, expected[i]);
    }
}

TEST(XSSAuditor, UndecodableEntitiesStayAsWritten) {
    struct Case {
        const char* text;
        const char* kept; // with keepUndecodableEntities
    };
    // 1114112 is 0x110000, just past the last code point. The reference "&#xFFFD;" stays as
    // written too, because its value is the same as the mark for an undecodable one. "&lt" is
    // decoded even without its ";".
    const Case cases[] = {
        {"&#0;&#xD800;&#1114112;", "&#0;&#xD800;&#1114112;"},
        {"&#65;&bogus;&lt", "A&bogus;<"},
        {"&#xFFFD;", "&#xFFFD;"},
        {"&", "&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(XSSAuditor::decodeHTMLEntities(c.text, true)), c.kept) << c.text;
}

// The decoder copies the runs between references at once; this is the plain walk it must agree
// with: one SegmentedString over the whole text, stepped a unit at a time.
std::u16string decodeUnitByUnit(const String& text, bool keepUndecodableEntities) {
    SegmentedString source(text);
    std::u16string result;
    while (!source.isEmpty()) {
        UChar c = *source;
        source.advance();
        if (c != '&') {
            result += static_cast<char16_t>(c);
            continue;
        }
        // A copy of the position just after the ampersand, to return to if the reference is
        // consumed but not wanted.
        SegmentedString afterAmpersand = source;
        bool notEnoughCharacters = false;
        unsigned entity = PreloadScanner::consumeEntity(source, notEnoughCharacters);
        if (entity > 0xFFFF) {
            // Splits a supplementary character into its surrogate pair. For 0x1F600 the first unit
            // is 0xD7C0 + 0x7D = 0xD83D and the second is 0xDC00 | 0x200 = 0xDE00.
            result += static_cast<char16_t>(0xD7C0 + (entity >> 10));
            result += static_cast<char16_t>(0xDC00 | (entity & 0x3FF));
        } else if (entity && (!keepUndecodableEntities || entity != 0xFFFD)) {
            result += static_cast<char16_t>(entity);
        } else {
            // Reached for 0, meaning no reference, and for U+FFFD when undecodable ones are kept.
            // In the second case the source already stands after the reference, so it is set back
            // and the next passes copy the text as written.
            result += u'&';
            if (keepUndecodableEntities)
                source = afterAmpersand;
        }
    }
    return result;
}

TEST(XSSAuditor, EntityDecodingAgreesWithAUnitByUnitWalk) {
    // Short texts dense in references: ampersands side by side and at both ends, numbers that
    // read as U+FFFD or as supplementary characters, names with and without ";".
    const char* pieces[] = {"&",    "&&",       "#",  "#x",  "x",        "1", "0",
                            "F",    ";",        "lt", "amp", "gt;",      "a", "hearts;",
                            "#128", "#x1F600;", "#0", " ",   "thetasym", "\n"};
    // The fixed seed produces the same texts in each run, so a mismatch can be repeated.
    std::mt19937 random(55);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Takes 0 to 8 pieces, so the empty text comes up as well.
        for (int n = random() % 9; n; --n)
            text += pieces[random() % (sizeof pieces / sizeof *pieces)];
        String string = String::fromUTF8(text.c_str());
        for (bool keep : {false, true}) {
            String decoded = XSSAuditor::decodeHTMLEntities(string, keep);
            // An assertion that ends the test at the first mismatch, so one difference does not
            // print thousands of messages.
            ASSERT_EQ(std::u16string(reinterpret_cast<const char16_t*>(decoded.characters()),
                                     decoded.length()),
                      decodeUnitByUnit(string, keep))
                << text << (keep ? " keeping undecodable references" : "");
        }
    }
}

TEST(PreloadScanner, ConsumeEntityLeavesTheSourceAfterTheReferenceOrUntouched) {
    struct Case {
        const char* afterAmpersand;
        unsigned code;
        const char* rest;
        bool notEnough;
    };
    // "amp" is accepted without ";" but "hearts" is not, and a longer word such as "thetasymx"
    // does not match by its beginning. When the code is 0 the rest equals the input. "lt" at the
    // end of the text gives both a code and the not-enough flag, since more letters could still
    // follow, whereas "#x41;" is closed by its ";" and leaves the flag false.
    const Case cases[] = {
        {"amp;x", '&', "x", false},
        {"amp x", '&', " x", false},
        {"hearts;x", 0x2665, "x", false},
        {"hearts x", 0, "hearts x", false},
        {"#65x", 'A', "x", false},
        {"#x41;", 'A', "", false},
        {"#x;", 0, "#x;", false},
        {"bogus;", 0, "bogus;", false},
        {"thetasymx;", 0, "thetasymx;", false},
        {"lt", '<', "", true},
        {"", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterAmpersand);
        SegmentedString source(String(c.afterAmpersand));
        bool notEnough = false;
        EXPECT_EQ(PreloadScanner::consumeEntity(source, notEnough), c.code);
        EXPECT_EQ(TestStrings::narrow(source.toString()), c.rest);
        EXPECT_EQ(notEnough, c.notEnough);
    }
}

} // namespace
