// The URL helpers beside KURL: resolving relative text, the blank URL, the javascript: test and
// percent-escape decoding.
#include "core/platform/KURL.h"

#include "zarn/ASCIICType.h"
#include "zarn/UTF16.h"
#include "zarn/Vector.h"

namespace Tessaron {

namespace {

// The byte of a "%XX" escape at i, or -1.
int escapedByteAt(const UChar* units, unsigned length, unsigned i) {
    if (i + 2 >= length || units[i] != '%')
        return -1;
    int high = hexDigitValue(units[i + 1]);
    int low = hexDigitValue(units[i + 2]);
    return high < 0 || low < 0 ? -1 : high << 4 | low;
}

// One UTF-8 sequence at the start of bytes: its code point and length, or 0 when the bytes
// start no valid sequence (overlong forms, surrogates and values past U+10FFFF included).
unsigned decodeUTF8Sequence(const unsigned char* bytes, unsigned size, UChar32& codePoint) {
    unsigned char lead = bytes[0];
    unsigned length;
    UChar32 minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (size < length)
        return 0;
    for (unsigned i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (bytes[i] & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || isSurrogate(codePoint))
        return 0;
    return length;
}

void appendCodePoint(Zarn::Vector<UChar>& out, UChar32 c) {
    if (c > 0xFFFF) {
        out.append(leadSurrogate(c));
        out.append(trailSurrogate(c));
    } else {
        out.append(static_cast<UChar>(c));
    }
}

} // namespace

KURL::KURL(const KURL& base, const String& relative) {
    KURL absolute(relative);
    if (absolute.isValid() || !base.isValid()) {
        *this = absolute;
        return;
    }
    const String& b = base.string();
    unsigned keep;
    if (relative.startsWith("//"))
        keep = base.protocol().length() + 1;
    else if (relative.startsWith("/"))
        keep = base.hostEnd();
    else if (relative.startsWith("?"))
        keep = base.pathEnd();
    else if (relative.startsWith("#")) {
        int hash = b.find('#', base.pathEnd());
        keep = hash < 0 ? b.length() : static_cast<unsigned>(hash);
    } else
        keep = base.pathAfterLastSlash();
    *this = KURL(b.left(keep) + relative);
}

const KURL& blankURL() {
    static const KURL* url = new KURL(String("about:blank"));
    return *url;
}

bool protocolIsJavaScript(const String& text) {
    static const char scheme[] = "javascript:";
    unsigned i = 0;
    while (i < text.length() && text[i] <= 0x20)
        ++i;
    for (unsigned j = 0; scheme[j]; ++j, ++i) {
        if (i >= text.length())
            return false;
        UChar c = text[i];
        if (toASCIILower(c) != static_cast<UChar>(scheme[j]))
            return false;
    }
    return true;
}

String decodeURLEscapeSequences(const String& text) {
    int first = text.find('%');
    if (first < 0)
        return text;
    const UChar* units = text.characters();
    unsigned length = text.length();
    Zarn::Vector<UChar> out;
    // Decoding never lengthens the text.
    out.reserveCapacity(length);
    out.append(units, static_cast<unsigned>(first));
    Zarn::Vector<unsigned char, 64> bytes;
    unsigned i = static_cast<unsigned>(first);
    while (i < length) {
        if (escapedByteAt(units, length, i) < 0) {
            // Everything up to the next "%" goes over as it is.
            unsigned next = i + 1;
            while (next < length && units[next] != '%')
                ++next;
            out.append(units + i, next - i);
            i = next;
            continue;
        }
        // Gather the whole run, so a sequence split over several escapes reads as one.
        unsigned runStart = i;
        bytes.clear();
        for (int byte; (byte = escapedByteAt(units, length, i)) >= 0; i += 3)
            bytes.append(static_cast<unsigned char>(byte));
        for (unsigned at = 0; at < bytes.size();) {
            UChar32 codePoint;
            unsigned sequenceLength =
                decodeUTF8Sequence(bytes.data() + at, bytes.size() - at, codePoint);
            if (sequenceLength) {
                appendCodePoint(out, codePoint);
                at += sequenceLength;
            } else {
                out.append(units + runStart + 3 * at, 3);
                ++at;
            }
        }
    }
    return String::adopt(out);
}

} // namespace Tessaron
