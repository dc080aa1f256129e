// Request text decoding of the reflected-script filter. Percent escapes of a 2 KB query beside
// libcurl's curl_easy_unescape of the same bytes (the decoder a program on this port already
// links); the filter's whole search of a page URL and a posted body for an inline handler,
// beside lowering both and std::search on std::u16string after the same curl decoding.
#include "core/document/dom/Document.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/page/ScriptController.h"
#include "core/platform/KURL.h"
#include "loader/security/XSSAuditor.h"
#include "network/FormData.h"
#include "platform/text/TextResourceDecoder.h"
#include "zarn/ASCIICType.h"
#include "zarn/MainThread.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <string>

using namespace Tessaron;

namespace {

// A query of escaped UTF-8 text, "+" spaces and plain words, about the given length.
std::string queryText(size_t length) {
    std::string text = "http://search.example/find?";
    const char* pieces[] = {"q=caf%C3%A9+au+lait", "&lang=fr", "&page=2",
                            "&ref=%2Fhome%2Fnews%3Fid%3D7", "&x=plain+words+here"};
    for (size_t i = 0; text.size() < length; ++i)
        text += pieces[i % 5];
    return text;
}

void DecodeEscapesEngine(benchmark::State& state) {
    String input(queryText(2048).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeURLEscapeSequences(input));
}
BENCHMARK(DecodeEscapesEngine);

void DecodeEscapesCurl(benchmark::State& state) {
    std::string input = queryText(2048);
    CURL* curl = curl_easy_init();
    for (auto _ : state) {
        int length = 0;
        char* out = curl_easy_unescape(curl, input.data(), static_cast<int>(input.size()), &length);
        // The engine's result is UTF-16; the peer's bytes are read as UTF-8 likewise.
        benchmark::DoNotOptimize(String::fromUTF8(out, static_cast<size_t>(length)));
        curl_free(out);
    }
    curl_easy_cleanup(curl);
}
BENCHMARK(DecodeEscapesCurl);

const char* handler = "alert(document.cookie)";

void FindInRequestEngine(benchmark::State& state) {
    // As a program embedding the engine does first; otherwise every decode asks the kernel
    // which thread it runs on.
    Zarn::initializeMainThread();
    std::string url = queryText(1024) + "&h=" + handler;
    std::string body = queryText(2048);
    Page page;
    page.settings()->setXSSAuditorEnabled(true);
    RefPtr<Frame> frame = Frame::create(&page);
    page.setMainFrame(frame);
    RefPtr<Document> document = Document::create();
    document->setURL(KURL(String(url.c_str())));
    document->setDecoder(TextResourceDecoder::create("text/html", "UTF-8"));
    frame->setDocument(document);
    ResourceRequest request{KURL(String(url.c_str()))};
    request.setHTTPBody(FormData::create(body.data(), body.size()));
    frame->loader()->setDocumentLoader(DocumentLoader::create(request));
    XSSAuditor* auditor = frame->script()->xssAuditor();
    // A handler found only in the body makes the search read both.
    String code("page=2&ref=/home/news?id=7&x=plain words here&q=caf\xE9");
    for (auto _ : state)
        benchmark::DoNotOptimize(auditor->canCreateInlineEventListener("onclick", code));
}
BENCHMARK(FindInRequestEngine);

std::u16string lowered(const std::string& utf8) {
    String text = String::fromUTF8(utf8.data(), utf8.size());
    std::u16string out(reinterpret_cast<const char16_t*>(text.characters()), text.length());
    for (char16_t& c : out)
        c = toASCIILower(c);
    return out;
}

void FindInRequestCurlSearch(benchmark::State& state) {
    std::string url = queryText(1024) + "&h=" + handler;
    std::string body = queryText(2048);
    std::string code = "page=2&ref=/home/news?id=7&x=plain words here&q=caf\xC3\xA9";
    std::u16string needle = lowered(code);
    CURL* curl = curl_easy_init();
    auto search = [&](const std::string& text) {
        std::string spaced = text;
        std::replace(spaced.begin(), spaced.end(), '+', ' ');
        int length = 0;
        char* out =
            curl_easy_unescape(curl, spaced.data(), static_cast<int>(spaced.size()), &length);
        std::u16string hay = lowered(std::string(out, static_cast<size_t>(length)));
        curl_free(out);
        return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(search(url) || search(body));
    curl_easy_cleanup(curl);
}
BENCHMARK(FindInRequestCurlSearch);

} // namespace
