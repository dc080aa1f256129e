/*
 * Refuses script, URLs and event handlers whose text also turns up in the page's own request. The
 * can... checks pass their text to findInRequest with flags that suit the kind of content, and a
 * match there becomes a refusal. findInRequest picks the frame to ask, then searches the page URL
 * and after it the posted body, each run through decodeURL first. The flags shape the request side
 * only; the text being checked is compared as the caller gave it. The frame pointer is not owned,
 * so the frame has to outlive its auditor.
 */
#include "loader/security/XSSAuditor.h"

#include "core/document/dom/Document.h"
#include "core/loader/FrameLoader.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Settings.h"
#include "core/loader/security/PreloadScanner.h"
#include "core/platform/KURL.h"
#include "network/FormData.h"
#include "platform/text/CString.h"
#include "platform/text/SegmentedString.h"
#include "platform/text/TextEncoding.h"
#include "platform/text/TextResourceDecoder.h"
#include "zarn/UTF16.h"
#include "zarn/Vector.h"

namespace Tessaron {

namespace {

String removeUnits(const String& text, bool (*unwanted)(UChar)) {
    Zarn::Vector<UChar> kept;
    kept.reserveInitialCapacity(text.length());
    for (unsigned i = 0; i < text.length(); ++i) {
        if (!unwanted(text[i]))
            kept.uncheckedAppend(text[i]);
    }
    // Equal lengths mean nothing was dropped, so the original string is returned and the copy
    // discarded.
    if (kept.size() == text.length())
        return text;
    return String::adopt(kept);
}

bool isNul(UChar c) {
    return !c;
}

// Seats the reader at the text from `start` on, as a string of one piece sharing the text's
// units. Reseating one reader rather than making a new one keeps the loop below from zeroing
// a whole string at every "&".
void readFrom(SegmentedString& reader, const String& text, unsigned start) {
    reader.clear();
    // An "&" that ends the text leaves nothing to read; the reader then stays empty.
    if (start >= text.length())
        return;
    SegmentedSubstring rest(text);
    rest.m_current += start;
    rest.m_length -= static_cast<int>(start);
    reader.append(rest);
}

} // namespace

// A frame without settings counts as switched off, which makes the checks allow everything.
bool XSSAuditor::isEnabled() const {
    Settings* settings = m_frame->settings();
    return settings && settings->xssAuditorEnabled();
}

bool XSSAuditor::canEvaluate(const String& code) const {
    if (!isEnabled())
        return true;
    // Character references in the request stay undecoded here, matching HTML, which does not
    // decode them inside script elements. NULs are dropped from the request text and other
    // controls are kept.
    return !findInRequest(code, false, true, false, false);
}

bool XSSAuditor::canEvaluateJavaScriptURL(const String& url) const {
    if (!isEnabled())
        return true;
    return !findInRequest(url, false, false, true, true);
}

bool XSSAuditor::canCreateInlineEventListener(const String&, const String& code) const {
    if (!isEnabled())
        return true;
    return !findInRequest(code, true, true, true, false);
}

bool XSSAuditor::canLoadExternalScriptFromSrc(const String& context, const String& url) const {
    if (!isEnabled())
        return true;
    // Context and URL are searched as one run. With a context of <script src=" the request must
    // hold that markup directly followed by the URL; a request that merely names the same URL in a
    // parameter does not match.
    return !findInRequest(context + url, true, true, true, false);
}

bool XSSAuditor::canLoadObject(const String& url) const {
    if (!isEnabled())
        return true;
    return !findInRequest(url, false, false, true, false);
}

bool XSSAuditor::canSetBaseElementURL(const String& url) const {
    if (!isEnabled())
        return true;
    Document* document = m_frame->document();
    if (!document)
        return true;
    // Completing the URL first lets a relative base such as "/a/" count as the document's own
    // host. The search below still uses the text as given, since that is the form a request would
    // carry.
    KURL baseURL = document->completeURL(url);
    if (baseURL.host() == document->url().host())
        return true;
    return !findInRequest(url, true, true, true, false);
}

bool XSSAuditor::findInRequest(const String& string, bool keepNulCharacters,
                               bool keepControlCharacters, bool decodeEntities,
                               bool keepUndecodableEntities) const {
    Frame* parent = m_frame->tree()->parent();
    Document* document = m_frame->document();
    // A blank page has no request of its own that could be reflected, so the parent's is tried
    // first. The overload called here does not climb further, so the search goes up one level at
    // most.
    if (parent && document && document->url() == blankURL() &&
        findInRequest(parent, string, keepNulCharacters, keepControlCharacters, decodeEntities,
                      keepUndecodableEntities))
        return true;
    return findInRequest(m_frame, string, keepNulCharacters, keepControlCharacters, decodeEntities,
                         keepUndecodableEntities);
}

bool XSSAuditor::findInRequest(Frame* frame, const String& string, bool keepNulCharacters,
                               bool keepControlCharacters, bool decodeEntities,
                               bool keepUndecodableEntities) const {
    Document* document = frame->document();
    // Without a decoder the page's encoding is unknown, so the request cannot be read as the page
    // read it and nothing is reported as found.
    if (!document || !document->decoder())
        return false;
    const KURL& pageURL = document->url();
    // A data URL contains the whole page, so the page's own scripts would be found in it and
    // refused.
    if (pageURL.protocolIs("data"))
        return false;
    // An empty string occurs in every text and would otherwise count as a match.
    if (string.isEmpty())
        return false;

    const TextEncoding& encoding = document->decoder()->encoding();
    const String& pageURLText = pageURL.string();
    // Comparing lengths against the raw URL spares the decoding when the string is at least as
    // long; the body gets the same test below.
    if (string.length() < pageURLText.length()) {
        String decoded = decodeURL(pageURLText, encoding, keepNulCharacters, keepControlCharacters,
                                   decodeEntities, keepUndecodableEntities);
        if (decoded.find(string, 0, false) != -1)
            return true;
    }

    DocumentLoader* loader = frame->loader()->documentLoader();
    FormData* body = loader ? loader->originalRequest().httpBody() : nullptr;
    if (!body || body->elements().isEmpty())
        return false;
    String bodyText = body->flattenToString();
    if (string.length() < bodyText.length()) {
        String decoded = decodeURL(bodyText, encoding, keepNulCharacters, keepControlCharacters,
                                   decodeEntities, keepUndecodableEntities);
        if (decoded.find(string, 0, false) != -1)
            return true;
    }
    return false;
}

String XSSAuditor::decodeURL(const String& string, const TextEncoding& encoding,
                             bool keepNulCharacters, bool keepControlCharacters,
                             bool decodeEntities, bool keepUndecodableEntities) {
    String result = string;
    // This has to come before the percent escapes, or an escaped plus would turn into a space as
    // well: "a+b%2Bc" becomes "a b%2Bc" here and "a b+c" after the next step.
    result.replace('+', ' ');
    result = decodeURLEscapeSequences(result);

    CString utf8 = result.utf8();
    bool sawError = false;
    String decoded = encoding.decode(utf8.data(), utf8.length(), false, sawError);
    // If the page's encoding yields no text, the percent-decoded form is kept, so the search still
    // has something to look through.
    if (!decoded.isEmpty())
        result = decoded;

    // References are decoded before the two removals so that a control written as one, such as
    // "&#9;", is removed too.
    if (decodeEntities)
        result = decodeHTMLEntities(result, keepUndecodableEntities);
    if (!keepNulCharacters)
        result = removeUnits(result, isNul);
    if (!keepControlCharacters) {
        String withoutControls = removeUnits(result, isNonNullControlCharacter);
        // Text made only of controls stays as it was rather than vanish.
        if (!withoutControls.isEmpty())
            result = withoutControls;
    }
    return result;
}

String XSSAuditor::decodeHTMLEntities(const String& string, bool keepUndecodableEntities) {
    // The runs between references go over at once; at each "&" the entity reader is handed
    // the rest of the text as a SegmentedString. It consumes either a whole reference or
    // nothing, so the text it leaves unread tells where the walk goes on.
    const UChar* units = string.characters();
    unsigned length = string.length();
    Zarn::Vector<UChar> result;
    result.reserveInitialCapacity(length);
    SegmentedString source;
    unsigned position = 0;
    while (position < length) {
        unsigned ampersand = position;
        while (ampersand < length && units[ampersand] != '&')
            ++ampersand;
        result.append(units + position, ampersand - position);
        if (ampersand == length)
            break;
        position = ampersand + 1;

        readFrom(source, string, position);
        bool notEnoughCharacters = false;
        unsigned entity = PreloadScanner::consumeEntity(source, notEnoughCharacters);
        // A code point beyond 16 bits takes two units: "&#x1F600;" becomes 0xD83D followed by
        // 0xDE00.
        if (entity > 0xFFFF) {
            result.append(leadSurrogate(entity));
            result.append(trailSurrogate(entity));
        } else if (entity && (!keepUndecodableEntities || entity != 0xFFFD)) {
            result.append(static_cast<UChar>(entity));
        } else {
            // Copied as it stood: the walk resumes right after the "&".
            result.append('&');
            continue;
        }
        // In "a&lt;b", of length 6, the reader starts at position 2 and leaves "b" unread, so the
        // walk resumes at 6 - 1 = 5. Decoded output is not read again: "&amp;lt;" gives "&lt;",
        // not "<".
        position = length - source.length();
    }
    return String::adopt(result);
}

} // namespace Tessaron
