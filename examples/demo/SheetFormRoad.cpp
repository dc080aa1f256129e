/*
 * Plays a style sheet load and a form submission through the engine and returns what came out as
 * text. sheetRoad hands a response and its bytes straight to the cache's loader, so no network is
 * needed, and SheetReader records what the sheet tells its client. formRoad fills a form,
 * including a temporary file, and prints the body built for each enctype through shown. The report
 * joins both texts and then empties the cache.
 */
#include "demo/SheetFormRoad.h"
#include "demo/EngineText.h"

#include "cache/CachedCSSStyleSheet.h"
#include "cache/CachedResourceClient.h"
#include "cache/CachedResourceHandle.h"
#include "core/cache/Cache.h"
#include "core/loader/forms/FormSubmitter.h"

#include <cstdio>
#include <unistd.h>

using namespace Tessaron;

namespace Demo {

namespace {

std::string text(const String& string) {
    return string.isNull() ? "(null)" : toUTF8(string);
}

// Bytes shown as they go on the wire: CR and LF as \r and \n, other control bytes as hex.
std::string shown(const Zarn::Vector<char>& bytes) {
    std::string out;
    for (char c : bytes) {
        // The unsigned copy matters where char is signed: a UTF-8 byte such as 0xC3 would be
        // negative there, count as less than 0x20 and come out as hex instead of being copied as
        // text.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            // The escape is followed by a real line break and four spaces, so a CR LF pair ends
            // the printed line and the next one keeps the indent.
            out += "\\n\n    ";
        } else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

class SheetReader : public CachedResourceClient {
public:
    void setCSSStyleSheet(const String& href, const String& charset,
                          const CachedCSSStyleSheet* sheet) override {
        report += "  told: href " + text(href) + ", charset " + text(charset) +
                  "\n  text: " + text(sheet->sheetText(true)) + "\n";
    }
    std::string report;
};

// ISO-8859-5 bytes: 0xBF 0xE0 0xD8 0xD2 0xD5 0xE2 is "Привет".
const char sampleSheet[] = "@charset \"iso-8859-5\";\n"
                           "h1:before { content: \"\xBF\xE0\xD8\xD2\xD5\xE2 \"; color: navy }\n";

std::string sheetRoad() {
    std::string out = "\nStyle sheet road (a cached style sheet and a client):\n";
    CachedResourceHandle<CachedCSSStyleSheet> sheet(
        new CachedCSSStyleSheet("http://demo.example/old/site.css", ""));
    SheetReader reader;
    sheet->load(nullptr);
    sheet->addClient(&reader);
    // The response's URL differs from the one the sheet was created with, which stands for the
    // redirect. The length leaves out the array's closing zero byte, as does the buffer below.
    ResourceResponse response(KURL(String("http://demo.example/css/site.css")), "text/css",
                              sizeof sampleSheet - 1, "", "");
    response.setHTTPHeaderField("Content-Type", "text/css");
    cache()->loader()->didReceiveResponse(sheet.get(), response);
    cache()->loader()->didFinishLoading(sheet.get(),
                                        SharedBuffer::create(sampleSheet, sizeof sampleSheet - 1));
    out += reader.report;
    // The reader is declared after the sheet's handle and so is destroyed first; it has to be
    // detached before that.
    sheet->removeClient(&reader);
    out += "  afterwards: " + std::string(sheet->isPurgeable() ? "bytes purgeable" : "bytes kept") +
           ", text decoded again on request (" + std::to_string(sheet->sheetText(true).length()) +
           " characters)\n";
    return out;
}

std::string formRoad() {
    std::string out = "\nForm road (form data builder and list):\n";
    // mkstemp writes the chosen name over the X characters, so this must be a writable array; it
    // then serves as the path for the upload and for unlink.
    char path[] = "/tmp/velmora-demo-upload-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) {
        const char note[] = "a small note\n";
        if (write(fd, note, sizeof note - 1) < 0)
            out += "  (could not write the upload file)\n";
        close(fd);
    }

    FormSubmitter form;
    form.setMethod("post");
    form.setAcceptCharset("bogus, utf-8");
    form.addControl("q", "two words & more");
    form.addControl("comment", String::fromUTF8("line one\nline \"two\"\r\nna\xC3\xAFve"));
    form.addControl("say \"hi\"", "quote in the name");
    form.addFileControl("upload", FormFile::create(path));

    for (const char* enctype : {"application/x-www-form-urlencoded", "multipart/form-data"}) {
        form.setEnctype(enctype);
        FormSubmitter::Submission submission = form.submit(nullptr);
        out += "  " + std::string(enctype) + " in " + submission.encoding.name() +
               ", Content-Type: " + text(submission.contentType) + "\n    " +
               shown(FormSubmitter::bytesWithFiles(*submission.body)) + "\n";
    }
    // The file is removed only after the last body has been put together, and only if mkstemp made
    // it.
    if (fd >= 0)
        unlink(path);
    return out;
}

} // namespace

std::string sheetFormRoadReport() {
    std::string out = sheetRoad() + formRoad();
    cache()->clear();
    return out;
}

} // namespace Demo
