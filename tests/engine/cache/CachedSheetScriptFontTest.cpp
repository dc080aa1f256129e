// The three cached kinds and the user style sheet loader, driven through the memory cache's
// loader with a recording client: partial data, the MIME rules of a style sheet, the URL the
// clients get after a redirect, charsets through the real decoder, the script's decoded text
// across timer passes, purgeable bytes read back, the font's deferred fetch and its backend.
#include "cache/CachedCSSStyleSheet.h"
#include "cache/CachedFont.h"
#include "cache/CachedResourceClient.h"
#include "cache/CachedResourceHandle.h"
#include "cache/CachedScript.h"
#include "core/cache/Cache.h"
#include "core/cache/DocLoader.h"
#include "core/loader/page/Frame.h"
#include "core/platform/EventLoop.h"
#include "loader/page/UserStyleSheetLoader.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tessaron;
using TestStrings::utf8;

namespace {

// Records every call as one line; a sheet's text is read while the client is being told.
class RecordingClient : public CachedResourceClient {
public:
    // The text is read with the lax rule, so a refused MIME type does not blank it here. A null
    // string is written as "<null>", which keeps it apart from an empty one.
    void setCSSStyleSheet(const String& href, const String& charset,
                          const CachedCSSStyleSheet* sheet) override {
        calls.push_back("sheet " + utf8(href) + " " + utf8(charset) + " " +
                        utf8(sheet->sheetText(false)));
    }
    void fontLoaded(CachedFont*) override { calls.push_back("font"); }
    void notifyFinished(CachedResource* resource) override {
        // The error state is read while the client is being told, so the resource must have set it
        // before it notifies.
        calls.push_back(std::string("finished") + (resource->errorOccurred() ? " error" : ""));
    }
    std::vector<std::string> calls;
};

// The length is passed along, so bodies with zero bytes inside, such as the font tables below,
// arrive whole.
PassRefPtr<SharedBuffer> bytes(const std::string& text) {
    return SharedBuffer::create(text.data(), static_cast<int>(text.size()));
}

// The MIME type given to the response is always "text/css" here. The tests vary the Content-Type
// header alone, and without a contentType no such header is set.
ResourceResponse response(const char* url, const char* contentType = nullptr) {
    ResourceResponse r(KURL(String(url)), "text/css", -1, "", "");
    if (contentType)
        r.setHTTPHeaderField("Content-Type", contentType);
    return r;
}

class CachedKindsTest : public testing::Test {
protected:
    // Resources left in the shared cache would be found under the same URL by a later test.
    void TearDown() override { cache()->clear(); }

    // Answers the resource's request with the response and all the bytes.
    static void serve(CachedResource* resource, const ResourceResponse& r,
                      const std::string& body) {
        // The response has to come first: finishing the load tells the clients, and by then the
        // resource must know its URL and headers.
        cache()->loader()->didReceiveResponse(resource, r);
        cache()->loader()->didFinishLoading(resource, bytes(body));
    }
};

TEST_F(CachedKindsTest, AcceptStringsByKind) {
    CachedResourceHandle<CachedCSSStyleSheet> sheet(new CachedCSSStyleSheet("http://a/s.css", ""));
    CachedResourceHandle<CachedScript> script(new CachedScript("http://a/s.js", ""));
    CachedResourceHandle<CachedFont> font(new CachedFont("http://a/f.ttf"));
    EXPECT_EQ(utf8(sheet->accept()), "text/css,*/*;q=0.1");
    EXPECT_EQ(utf8(script->accept()), "*/*");
    // A font gives a null string, not an empty one, so a caller can tell that there is no value to
    // send.
    EXPECT_TRUE(font->accept().isNull());
    EXPECT_EQ(sheet->type(), CachedResource::CSSStyleSheet);
    EXPECT_EQ(script->type(), CachedResource::Script);
    EXPECT_EQ(font->type(), CachedResource::FontResource);
    EXPECT_TRUE(sheet->schedule());
    EXPECT_FALSE(script->schedule());
    EXPECT_TRUE(font->schedule());
}

TEST_F(CachedKindsTest, PartialDataIsIgnored) {
    CachedResourceHandle<CachedCSSStyleSheet> sheet(new CachedCSSStyleSheet("http://a/s.css", ""));
    CachedResourceHandle<CachedScript> script(new CachedScript("http://a/s.js", ""));
    CachedResource* resources[] = {sheet.get(), script.get()};
    for (CachedResource* resource : resources) {
        // An incremental request is needed here, because the loader would not pass partial bytes
        // on for an ordinary one and the test would prove nothing.
        resource->load(nullptr, true, false, true);
        cache()->loader()->didReceiveData(resource, bytes("p { }"));
        EXPECT_TRUE(resource->isLoading());
        EXPECT_FALSE(resource->data());
        RecordingClient client;
        // A client that joins during the load is told nothing yet. It is removed again below
        // because it goes at the end of each round.
        resource->addClient(&client);
        EXPECT_TRUE(client.calls.empty());
        resource->removeClient(&client);
    }
}

TEST_F(CachedKindsTest, SheetTextFollowsTheMIMERules) {
    // A strict reader gets no text for "text/plain" or "text/html", while a lax one gets the text
    // even for "text/plain". A missing header and the unknown-content type pass the strict rule,
    // letter case does not matter, and parameters such as the charset are ignored.
    struct Case {
        const char* contentType; // null: no header
        bool strict;
        bool givesText;
    } cases[] = {
        {"text/plain", true, false},
        {"text/plain", false, true},
        {nullptr, true, true},
        {nullptr, false, true},
        {"TEXT/CSS", true, true},
        {"text/css; charset=utf-8", true, true},
        {"application/x-unknown-content-type", true, true},
        {"text/html", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contentType ? c.contentType : "(none)") +
                     (c.strict ? " strict" : " lax"));
        // Each round makes its own sheet outside the cache, so using the same URL does not bring
        // back an earlier one.
        CachedResourceHandle<CachedCSSStyleSheet> sheet(
            new CachedCSSStyleSheet("http://a/s.css", ""));
        sheet->load(nullptr);
        serve(sheet.get(), response("http://a/s.css", c.contentType), "p { color: red }");
        EXPECT_EQ(utf8(sheet->sheetText(c.strict)), c.givesText ? "p { color: red }" : "<null>");
    }

    // A failed sheet gives no text however it is asked.
    CachedResourceHandle<CachedCSSStyleSheet> failed(new CachedCSSStyleSheet("http://a/f.css", ""));
    RecordingClient client;
    failed->load(nullptr);
    // The client is added while the load runs, so what it records comes from the failure and not
    // from the addition.
    failed->addClient(&client);
    cache()->loader()->didFail(failed.get());
    EXPECT_TRUE(failed->errorOccurred());
    EXPECT_FALSE(failed->canUseSheet(false));
    // A failure still calls the client once, with a null address and null text. The sheet was made
    // with an empty charset, and the name reported for it is ISO-8859-1.
    EXPECT_EQ(client.calls, std::vector<std::string>{"sheet <null> ISO-8859-1 <null>"});
    failed->removeClient(&client);
}

TEST_F(CachedKindsTest, ClientsToldAtTheEndGetTheResponseURL) {
    CachedResourceHandle<CachedCSSStyleSheet> sheet(
        new CachedCSSStyleSheet("http://a/old.css", "iso-8859-1"));
    RecordingClient early, late;
    sheet->load(nullptr);
    // early waits through the load and is told when it ends. late joins a finished sheet and is
    // told within addClient().
    sheet->addClient(&early);
    serve(sheet.get(), response("http://b/moved.css"), "b{}");
    sheet->addClient(&late);
    // The clients get the encoding's own name, which need not be spelled like the label the sheet
    // was made with, so the expected text takes it from TextEncoding too.
    const std::string charset = TextEncoding("iso-8859-1").name();
    EXPECT_EQ(early.calls,
              std::vector<std::string>{"sheet http://b/moved.css " + charset + " b{}"});
    // The client added after the load gets the address the sheet was requested under, not the one
    // in the response.
    EXPECT_EQ(late.calls, std::vector<std::string>{"sheet http://a/old.css " + charset + " b{}"});
    sheet->removeClient(&early);
    sheet->removeClient(&late);
}

TEST_F(CachedKindsTest, SheetCharsetFromTheRuleOrTheHTTPHeader) {
    // 0xC0 is U+0420 in ISO-8859-5 and U+044E in KOI8-R.
    CachedResourceHandle<CachedCSSStyleSheet> byRule(new CachedCSSStyleSheet("http://a/r.css", ""));
    byRule->load(nullptr);
    // No charset came with the sheet or its response, so the rule at the start of the text
    // decides. U+0420 is D0 A0 in UTF-8, which is what the decoded text shows.
    serve(byRule.get(), response("http://a/r.css"),
          "@charset \"iso-8859-5\"; a:after{content:\"\xC0\"}");
    EXPECT_EQ(utf8(byRule->encoding()), TextEncoding("iso-8859-5").name());
    EXPECT_EQ(utf8(byRule->sheetText(true)),
              "@charset \"iso-8859-5\"; a:after{content:\"\xD0\xA0\"}");

    CachedResourceHandle<CachedCSSStyleSheet> byHeader(
        new CachedCSSStyleSheet("http://a/h.css", ""));
    // The charset is set before the bytes arrive, since they are decoded with it at the end of the
    // load. There is no rule in this text to compete with it, and 0xC0 becomes U+044E, D1 8E in
    // UTF-8.
    byHeader->setEncoding("koi8-r");
    byHeader->load(nullptr);
    serve(byHeader.get(), response("http://a/h.css"), "a:after{content:\"\xC0\"}");
    EXPECT_EQ(utf8(byHeader->encoding()), TextEncoding("koi8-r").name());
    EXPECT_EQ(utf8(byHeader->sheetText(true)), "a:after{content:\"\xD1\x8E\"}");
}

TEST_F(CachedKindsTest, SheetTextIsReadBackFromPurgeableBytes) {
    CachedResourceHandle<CachedCSSStyleSheet> sheet(new CachedCSSStyleSheet("http://a/s.css", ""));
    RecordingClient client;
    sheet->load(nullptr);
    sheet->addClient(&client);
    serve(sheet.get(), response("http://a/s.css", "text/css"), "div { margin: 0 }");
    sheet->removeClient(&client); // all clients gone: the bytes become purgeable
    ASSERT_TRUE(sheet->isPurgeable());
    EXPECT_EQ(sheet->data()->data(), nullptr);
    // The buffer has no direct pointer now, so the text has to be decoded from the purgeable
    // bytes. Asking for it does not need a client.
    EXPECT_EQ(utf8(sheet->sheetText(true)), "div { margin: 0 }");
}

TEST_F(CachedKindsTest, ScriptDecodesOncePerTimerPass) {
    CachedResourceHandle<CachedScript> script(new CachedScript("http://a/s.js", "utf-8"));
    RecordingClient client;
    script->load(nullptr);
    script->addClient(&client);
    serve(script.get(), response("http://a/s.js"), "var s = \"\xC3\xA9\";");
    EXPECT_EQ(client.calls, std::vector<std::string>{"finished"});
    // The client was told of the end above, yet the script is not decoded for that. The work waits
    // for the first call of script().
    EXPECT_EQ(script->decodedSize(), 0u) << "nothing is decoded before it is asked for";

    // The impl pointers are compared because equal text would not show whether the second call
    // decoded again.
    const StringImpl* first = script->script().impl();
    EXPECT_EQ(script->script().impl(), first) << "the second call decodes nothing";
    EXPECT_EQ(utf8(script->script()), "var s = \"\xC3\xA9\";");
    // The two bytes C3 A9 become one character, so the text has 12 UTF-16 units of 2 bytes each:
    // 24 in all.
    EXPECT_EQ(script->decodedSize(), 2u * 12);

    EventLoop::cycle(); // the next timer pass drops the text
    EXPECT_EQ(script->decodedSize(), 0u);
    EXPECT_NE(script->script().impl(), first);
    EXPECT_EQ(utf8(script->script()), "var s = \"\xC3\xA9\";");
    // The call of script() above set the timer going again. This pass lets it run while the script
    // and its client are still there.
    EventLoop::cycle();
    script->removeClient(&client);
}

TEST_F(CachedKindsTest, ScriptIsReadBackFromPurgeableBytes) {
    CachedResourceHandle<CachedScript> script(new CachedScript("http://a/s.js", ""));
    RecordingClient client;
    script->load(nullptr);
    script->addClient(&client);
    serve(script.get(), response("http://a/s.js"), "f();");
    // The script has not been decoded yet at this point. Losing its last client is enough to start
    // the timer that leads to the purgeable state.
    script->removeClient(&client); // the deletion timer starts
    EventLoop::cycle();            // the decoded text goes and the bytes become purgeable
    ASSERT_TRUE(script->isPurgeable());
    EXPECT_EQ(script->data()->data(), nullptr);
    // Reading the script decodes it again from the purgeable bytes, which starts the timer once
    // more, and the cycle below lets it run out.
    EXPECT_EQ(utf8(script->script()), "f();");
    EventLoop::cycle();
}

TEST_F(CachedKindsTest, ScriptErrorTellsTheClients) {
    CachedResourceHandle<CachedScript> script(new CachedScript("http://a/s.js", ""));
    RecordingClient client;
    script->load(nullptr);
    script->addClient(&client);
    cache()->loader()->didFailWithStatus(script.get());
    EXPECT_EQ(client.calls, std::vector<std::string>{"finished error"});
    // A failed script gives null text and not an empty script, so a caller can tell the two apart.
    EXPECT_TRUE(script->script().isNull());
    EventLoop::cycle();
    script->removeClient(&client);
}

// An sfnt table directory: TrueType version, one table record (all zero), which fits.
const std::string sfnt =
    std::string("\x00\x01\x00\x00\x00\x01\x00\x10\x00\x00\x00\x00", 12) + std::string(16, '\0');

TEST_F(CachedKindsTest, FontFetchesOnFirstNeed) {
    CachedResourceHandle<CachedFont> font(new CachedFont("http://a/f.ttf"));
    const unsigned loadsBefore = cache()->loader()->loadCount();
    // For a font, load() marks it as loading and leaves the fetch to beginLoadIfNeeded(), so a
    // font that is declared but not used costs no request.
    font->load(nullptr);
    EXPECT_TRUE(font->isLoading());
    EXPECT_EQ(cache()->loader()->loadCount(), loadsBefore) << "load alone fetches nothing";
    // This may be called before the bytes are there. It then answers false and leaves the font
    // able to succeed later.
    EXPECT_FALSE(font->ensureCustomFontData());
    EXPECT_FALSE(font->errorOccurred()) << "no data is no error";

    // The second call finds the fetch already begun, so the count below rises by 1 and not by 2.
    font->beginLoadIfNeeded(nullptr);
    font->beginLoadIfNeeded(nullptr);
    EXPECT_EQ(cache()->loader()->loadCount(), loadsBefore + 1);
    RecordingClient client;
    font->addClient(&client);
    serve(font.get(), response("http://a/f.ttf"), sfnt);
    EXPECT_EQ(client.calls, std::vector<std::string>{"font"});

    ASSERT_TRUE(font->ensureCustomFontData());
    // The requested size of 16.4 comes back as the whole number 16. The two flags ask for
    // synthetic bold and synthetic oblique, in that order.
    FontPlatformData face = font->platformDataFromCustomData(16.4f, true, false);
    EXPECT_EQ(face.size(), 16);
    EXPECT_TRUE(face.syntheticBold());
    EXPECT_FALSE(face.syntheticOblique());
    // Both faces have size 16 and synthetic bold, so the oblique flag alone must make them
    // unequal.
    EXPECT_FALSE(face == font->platformDataFromCustomData(16, true, true));

    font->removeClient(&client); // drops the backend's record; it is made again on need
    EXPECT_TRUE(font->ensureCustomFontData());
}

TEST_F(CachedKindsTest, FontBackendRefusesBytesWithoutAnSfntDirectory) {
    // The lengths are written out because the literals contain zero bytes: without one, the third
    // would end at its first byte and be empty. The last body announces 2 tables, which need 12 +
    // 2 * 16 = 44 bytes, and has 28.
    const std::string refused[] = {
        "", std::string("wOFF\x00\x01\x00\x00\x00\x00\x00\x00", 12),         // another container
        std::string("\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12), // no table
        std::string("OTTO\x00\x02\x00\x00\x00\x00\x00\x00", 12) + std::string(16, '\0'), // short
    };
    for (const std::string& body : refused) {
        CachedResourceHandle<CachedFont> font(new CachedFont("http://a/f.ttf"));
        // The fetch is asked for before load(), the reverse of the test above. serve() needs a
        // request to answer, so this order has to start one as well.
        font->beginLoadIfNeeded(nullptr);
        font->load(nullptr);
        serve(font.get(), response("http://a/f.ttf"), body);
        EXPECT_FALSE(font->ensureCustomFontData()) << body.size();
        // Bytes that are there but cannot be used count as an error, unlike bytes that have not
        // arrived. Asking again must not turn the refusal into a success.
        EXPECT_TRUE(font->errorOccurred());
        EXPECT_FALSE(font->ensureCustomFontData());
    }
}

class UserStyleSheetLoaderTest : public CachedKindsTest {
protected:
    // The frame has no page. The loader under test reaches it through the document, so the
    // document must be set before a loader is made.
    void SetUp() override {
        frame = Frame::create(nullptr);
        document = Document::create();
        frame->setDocument(document);
    }
    // The document is taken out of the frame first, and the base class then empties the cache.
    void TearDown() override {
        frame->setDocument(nullptr);
        CachedKindsTest::TearDown();
    }
    RefPtr<Frame> frame;
    RefPtr<Document> document;
};

TEST_F(UserStyleSheetLoaderTest, FrameGetsTheTextOfASheetServedAsCSS) {
    struct Case {
        const char* contentType;
        const char* expected;
    } cases[] = {{"text/css", "body { color: black }"}, {"text/plain", "<null>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        // The old text makes both outcomes visible: a sheet served as CSS replaces it, and one
        // served as "text/plain" must replace it with null instead of leaving it.
        frame->setUserStyleSheet("old");
        UserStyleSheetLoader loader(document, "file:///home/u/user.css");
        // The constructor alone starts the load and counts the sheet as pending. The sheet is
        // dereferenced below, hence the assertion.
        ASSERT_TRUE(loader.sheet());
        EXPECT_EQ(document->pendingStylesheets(), 1u);
        const Loader::Request* request = cache()->loader()->requestFor(loader.sheet());
        ASSERT_TRUE(request);
        // The user's sheet is fetched without the check that an ordinary load has, and without
        // reporting to the load callbacks. load() with its default arguments has both the other
        // way round.
        EXPECT_TRUE(request->skipCanLoadCheck);
        EXPECT_FALSE(request->sendResourceLoadCallbacks);
        EXPECT_EQ(request->docLoader, document->docLoader());
        // Finishing the load calls the loader as the sheet's client. It hands the text to the
        // frame and ends the pending count in that same call.
        serve(loader.sheet(), response("file:///home/u/user.css", c.contentType),
              "body { color: black }");
        EXPECT_EQ(document->pendingStylesheets(), 0u);
        EXPECT_EQ(utf8(frame->userStyleSheet()), c.expected);
        // Both rounds use one URL. Without this the second loader would find the first round's
        // finished sheet in the cache, and its "text/plain" response would never be used.
        cache()->clear();
    }
}

TEST_F(UserStyleSheetLoaderTest, LoadedSheetIsHandedOverAtOnceAndShared) {
    UserStyleSheetLoader first(document, "file:///u.css");
    serve(first.sheet(), response("file:///u.css"), "a{}");
    // The first loader has already set the text. Resetting it to null means that what is read
    // below was handed over by the second loader.
    frame->setUserStyleSheet(String());
    // The sheet is found in the cache already loaded, so the constructor both counts it as pending
    // and ends that count before it returns.
    UserStyleSheetLoader second(document, "file:///u.css");
    EXPECT_EQ(second.sheet(), first.sheet());
    EXPECT_EQ(utf8(frame->userStyleSheet()), "a{}");
    EXPECT_EQ(document->pendingStylesheets(), 0u);
}

TEST_F(UserStyleSheetLoaderTest, GoingAwayWhileLoadingEndsThePendingSheet) {
    {
        UserStyleSheetLoader loader(document, "file:///u.css");
        EXPECT_EQ(document->pendingStylesheets(), 1u);
    }
    // The destructor has to take back the pending count, since the loader will no longer be told
    // when the sheet arrives and the document would wait for ever.
    EXPECT_EQ(document->pendingStylesheets(), 0u);

    // A URL that does not parse gets no sheet and raises nothing.
    UserStyleSheetLoader bad(document, "not a url");
    // Without a sheet there is nothing to wait for, so the pending count must stay at 0. Callers
    // have to expect a null sheet().
    EXPECT_FALSE(bad.sheet());
    EXPECT_EQ(document->pendingStylesheets(), 0u);
}

TEST_F(UserStyleSheetLoaderTest, DocumentWithoutAFrameOnlyCountsTheSheet) {
    RefPtr<Document> lone = Document::create();
    UserStyleSheetLoader loader(lone, "file:///u.css");
    // There is no frame to receive the text, so the loader must check for one before it hands
    // anything over, and still end the pending count.
    serve(loader.sheet(), response("file:///u.css"), "a{}");
    EXPECT_EQ(lone->pendingStylesheets(), 0u);
    // The fixture's frame belongs to another document and must not receive this sheet.
    EXPECT_TRUE(frame->userStyleSheet().isNull());
}

} // namespace
