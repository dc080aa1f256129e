#pragma once
// The reflected-script filter of one frame: before script-bearing content runs or loads, it asks
// whether that content also occurs in the request that produced the page (the page URL or the
// posted form body) and refuses it when it does. Each check answers true (allowed) while the
// frame's settings have the filter switched off.

#include "core/platform/text/String.h"

namespace Tessaron {

class Frame;
class TextEncoding;

class XSSAuditor {
public:
    explicit XSSAuditor(Frame* frame) : m_frame(frame) {}
    ~XSSAuditor() {}

    XSSAuditor(const XSSAuditor&) = delete;
    XSSAuditor& operator=(const XSSAuditor&) = delete;

    bool isEnabled() const;

    bool canEvaluate(const String& code) const;
    bool canEvaluateJavaScriptURL(const String& url) const;
    bool canCreateInlineEventListener(const String& functionName, const String& code) const;
    bool canLoadExternalScriptFromSrc(const String& context, const String& url) const;
    bool canLoadObject(const String& url) const;
    // A base URL on the document's own host is always allowed.
    bool canSetBaseElementURL(const String& url) const;

    // Whether the string occurs in the request of this frame, or in the parent's first when
    // this frame shows the blank URL.
    bool findInRequest(const String&, bool keepNulCharacters, bool keepControlCharacters,
                       bool decodeEntities, bool keepUndecodableEntities) const;
    // The same over the given frame's own request only.
    bool findInRequest(Frame*, const String&, bool keepNulCharacters, bool keepControlCharacters,
                       bool decodeEntities, bool keepUndecodableEntities) const;

    // Request text as the page could have read it: "+" as space, percent escapes, the page's
    // encoding, then optionally character references, NULs and other controls.
    static String decodeURL(const String&, const TextEncoding&, bool keepNulCharacters,
                            bool keepControlCharacters, bool decodeEntities,
                            bool keepUndecodableEntities);
    // With keepUndecodableEntities, a reference that reads as U+FFFD or not at all is copied as
    // it stood.
    static String decodeHTMLEntities(const String&, bool keepUndecodableEntities);

private:
    Frame* m_frame;
};

// U+0001 to U+001F and U+007F.
inline bool isNonNullControlCharacter(UChar c) {
    return (c > 0 && c < 0x20) || c == 0x7F;
}

} // namespace Tessaron
