// Untrusted request text through the reflected-script filter: the input holds a page URL, a
// posted body and the searched string, split at NUL bytes. Every check must answer without
// harm, and entity decoding must agree with a direct model of named and numeric references.
#include "FuzzText.h"

#include "core/document/dom/Document.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/page/ScriptController.h"
#include "core/platform/text/HTMLEntityTable.h"
#include "loader/security/XSSAuditor.h"
#include "network/FormData.h"
#include "platform/text/TextResourceDecoder.h"
#include "zarn/ASCIICType.h"
#include "zarn/UTF16.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Tessaron;

// Gives the value of c in the chosen base, or a negative number when it is no digit there;
// modelDecode ends its digit run on that negative result.
static int digit(UChar c, bool hex) {
    if (hex)
        return hexDigitValue(c);
    return isASCIIDigit(c) ? c - '0' : -1;
}

// A code point above 0xFFFF takes two units, so 0x1F600 becomes 0xD83D 0xDE00. The final
// comparison counts UTF-16 units, so the pair must be written out.
static void appendCodePoint(std::u16string& out, unsigned c) {
    if (c > 0xFFFF) {
        out += static_cast<char16_t>(leadSurrogate(c));
        out += static_cast<char16_t>(trailSurrogate(c));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// Numbers 0x80 to 0x9F are read as windows-1252 bytes: 150 is index 22 and gives U+2013. The five
// bytes without a character there, such as 0x81, map to themselves.
static unsigned legalCodePoint(unsigned value) {
    static const char16_t high[32] = {
        u'\u20AC', 0x81,      u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', 0x8D,      u'\u017D', 0x8F,
        0x90,      u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', 0x9D,      u'\u017E', u'\u0178'};
    // Also catches the 0x110000 at which modelDecode caps an overlong number.
    if (value == 0 || value > 0x10FFFF || isSurrogate(value))
        return 0xFFFD;
    if (value >= 0x80 && value <= 0x9F)
        return high[value - 0x80];
    return value;
}

// References decoded by index arithmetic over the whole text; an undecodable one leaves its
// "&" and the text after it as they were.
static std::u16string modelDecode(const String& text) {
    std::u16string out;
    unsigned n = text.length();
    unsigned i = 0;
    while (i < n) {
        if (text[i] != '&') {
            out += static_cast<char16_t>(text[i++]);
            continue;
        }
        unsigned j = i + 1;
        if (j < n && text[j] == '#') {
            unsigned k = j + 1;
            // Setting bit 0x20 folds "X" onto "x", so both spellings select hexadecimal.
            bool hex = k < n && (text[k] | 0x20) == 'x';
            if (hex)
                ++k;
            unsigned start = k;
            unsigned long long value = 0;
            // The cap sticks, since further digits only push the value up again. Without it
            // "&#4294967361;" would narrow to 65 and decode as "A" instead of U+FFFD.
            for (; k < n && digit(text[k], hex) >= 0; ++k)
                value = std::min<unsigned long long>(value * (hex ? 16 : 10) + digit(text[k], hex),
                                                     0x110000);
            // At least one digit is required, so "&#;" and "&#x;" fall through and keep their "&".
            if (k > start) {
                // The semicolon is optional after a number and is consumed when present: "&#65"
                // and "&#65;" both give "A".
                if (k < n && text[k] == ';')
                    ++k;
                appendCodePoint(out, legalCodePoint(static_cast<unsigned>(value)));
                i = k;
                continue;
            }
        } else if (j < n && isASCIIAlpha(text[j])) {
            unsigned k = j;
            while (k < n && isASCIIAlphanumeric(text[k]))
                ++k;
            std::string name;
            for (unsigned m = j; m < k; ++m)
                name += static_cast<char>(text[m]);
            // The whole alphanumeric run is looked up, never a prefix of it: "&ampx" searches for
            // "ampx". Runs over 8 characters count as unknown.
            const HTMLEntity* entity = k - j <= 8 ? findHTMLEntity(name.data(), k - j) : nullptr;
            if (entity && k < n && text[k] == ';') {
                appendCodePoint(out, entity->code);
                i = k + 1;
                continue;
            }
            // Without a semicolon only flagged entities decode, and the character that ended the
            // name stays in the text.
            if (entity && entity->allowedWithoutSemicolon) {
                appendCodePoint(out, entity->code);
                i = k;
                continue;
            }
        }
        // Only the "&" is consumed, so the following text is scanned afresh: "&&#65;" gives "&A".
        out += u'&';
        ++i;
    }
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* parts[3] = {bytes, bytes, bytes};
    size_t lengths[3] = {0, 0, 0};
    size_t at = 0;
    for (int p = 0; p < 3; ++p) {
        const char* start = bytes + at;
        const char* nul = static_cast<const char*>(memchr(start, 0, size - at));
        // The last part takes all remaining bytes, further NULs included.
        size_t length = p == 2 || !nul ? size - at : static_cast<size_t>(nul - start);
        parts[p] = start;
        lengths[p] = length;
        // Clamping keeps size - at from wrapping once a part has run to the end; later parts are
        // then empty.
        at = std::min(size, at + length + 1);
    }
    String url = textOf(parts[0], lengths[0]);
    String string = textOf(parts[2], lengths[2]);

    String decoded = XSSAuditor::decodeHTMLEntities(string, false);
    std::u16string expected = modelDecode(string);
    // Equal lengths are established first, so the loop cannot index past expected.
    check(decoded.length() == expected.size());
    for (unsigned i = 0; i < decoded.length(); ++i)
        check(decoded[i] == expected[i]);
    XSSAuditor::decodeHTMLEntities(string, true);

    Page page;
    page.settings()->setXSSAuditorEnabled(true);
    RefPtr<Frame> frame = Frame::create(&page);
    page.setMainFrame(frame);
    RefPtr<Document> document = Document::create();
    document->setURL(KURL(url));
    document->setDecoder(TextResourceDecoder::create("text/html", "UTF-8"));
    frame->setDocument(document);
    // Braces are needed: with parentheses this would declare a function taking a KURL.
    ResourceRequest request{KURL(url)};
    if (lengths[1])
        request.setHTTPBody(FormData::create(parts[1], lengths[1]));
    frame->loader()->setDocumentLoader(DocumentLoader::create(request));

    XSSAuditor* auditor = frame->script()->xssAuditor();
    // The listener verdict must be the exact opposite of this search, so the flags here and that
    // method's own search have to stay in step.
    bool found = auditor->findInRequest(string, true, true, true, false);
    check(auditor->canCreateInlineEventListener("onload", string) == !found);
    // These verdicts are not compared with anything; the calls only have to return.
    auditor->canEvaluate(string);
    auditor->canEvaluateJavaScriptURL(string);
    auditor->canLoadObject(string);
    auditor->canSetBaseElementURL(string);
    return 0;
}
