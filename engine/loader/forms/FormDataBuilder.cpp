/*
 * Builds the bytes of a submitted HTML form and keeps the settings that decide their shape:
 * method, encoding type and accepted charsets. URL-encoded bodies grow pair by pair through
 * addKeyValuePairAsFormData, which escapes key and value with a 256-entry table. Multipart part
 * headers are written in steps into a caller's buffer: beginMultiPartHeader first, then the
 * optional filename, then the optional content type, and finishMultiPartHeader last. The steps do
 * not check this order, and each relies on the line the previous one left open.
 */
#include "loader/forms/FormDataBuilder.h"

#include "core/document/dom/Document.h"
#include "core/loader/page/Frame.h"
#include "zarn/ASCIICType.h"
#include "zarn/RandomNumber.h"

#include <cstring>

namespace Tessaron {

namespace {

// The boundary alphabet: 64 entries, "A" twice, no "/".
const char alphaNumericEncodingMap[64] = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
    'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f',
    'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
    'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', 'A'};

const char safeCharacters[] = "-._*";
const char hexDigits[] = "0123456789ABCDEF";

const char boundaryPrefix[] = "----VelmoraFormBoundary";

// Stops at the terminating NUL, which is not copied; the CString overload goes by length instead,
// so NUL bytes inside the data are kept.
void append(Zarn::Vector<char>& buffer, const char* text) {
    buffer.append(text, strlen(text));
}

void append(Zarn::Vector<char>& buffer, const CString& bytes) {
    buffer.append(bytes.data(), bytes.length());
}

// How each byte is escaped, and how many bytes that writes. A CR followed by an LF writes the
// pair's six bytes once: the LF is counted as nothing then.
enum class Escape : unsigned char { Keep, Space, CR, LF, Hex };

// Both passes of encodeStringAsFormData read this table, so each length must equal the number of
// bytes written for its kind; a mismatch would leave the output short or run past the grown
// buffer.
struct EscapeTable {
    Escape kind[256];
    unsigned char length[256];

    EscapeTable() {
        for (int c = 0; c < 256; ++c) {
            // The test for a nonzero c is needed because strchr also finds the terminating NUL,
            // which would let byte 0 through unescaped instead of as %00.
            if (isASCIIAlphanumeric(c) || (c && strchr(safeCharacters, c)))
                set(c, Escape::Keep, 1);
            else if (c == ' ')
                set(c, Escape::Space, 1);
            else if (c == '\r')
                set(c, Escape::CR, 6);
            else if (c == '\n')
                set(c, Escape::LF, 6);
            else
                set(c, Escape::Hex, 3);
        }
    }
    void set(int c, Escape k, unsigned char n) {
        kind[c] = k;
        length[c] = n;
    }
};

// Built on the first call and kept until the process ends, so the reference stays valid even
// during shutdown.
const EscapeTable& escapeTable() {
    static const EscapeTable* table = new EscapeTable;
    return *table;
}

// Needs six bytes of room at out and returns the position just after them.
char* writeLineBreak(char* out) {
    memcpy(out, "%0D%0A", 6);
    return out + 6;
}

// Multipart header values are quoted: a quote or a line break inside one would end the value
// or start a header line of its own, so those three bytes are percent-escaped.
void appendQuotedHeaderValue(Zarn::Vector<char>& buffer, const char* bytes, size_t length) {
    // Works byte by byte on text that is already encoded: a"b comes out as a%22b, and a CR LF pair
    // as %0D%0A.
    for (size_t i = 0; i < length; ++i) {
        switch (bytes[i]) {
        case '"':
            append(buffer, "%22");
            break;
        case '\r':
            append(buffer, "%0D");
            break;
        case '\n':
            append(buffer, "%0A");
            break;
        default:
            buffer.append(bytes[i]);
        }
    }
}

} // namespace

FormDataBuilder::FormDataBuilder() : m_encodingType("application/x-www-form-urlencoded") {}

FormDataBuilder::~FormDataBuilder() = default;

void FormDataBuilder::parseMethodType(const String& type) {
    // Any other value leaves the method as it was, whereas parseEncodingType falls back to a
    // default.
    if (equalIgnoringCase(type, "post"))
        m_isPostMethod = true;
    else if (equalIgnoringCase(type, "get"))
        m_isPostMethod = false;
}

void FormDataBuilder::parseEncodingType(const String& type) {
    // Matches on parts of the type, and the order decides: a value holding both "multipart" and
    // "text" is multipart. The type and the flag are set together in each branch so that they
    // cannot disagree.
    if (type.contains("multipart", false) || type.contains("form-data", false)) {
        m_encodingType = "multipart/form-data";
        m_isMultiPartForm = true;
    } else if (type.contains("text", false) || type.contains("plain", false)) {
        m_encodingType = "text/plain";
        m_isMultiPartForm = false;
    } else {
        m_encodingType = "application/x-www-form-urlencoded";
        m_isMultiPartForm = false;
    }
}

// Takes the first valid encoding from the accepted charsets, then the one the document's frame was
// loaded with, then Latin-1, so the result is usable even for a null document or one without a
// frame.
TextEncoding FormDataBuilder::dataEncoding(Document* document) const {
    String acceptCharset = m_acceptCharset;
    if (!acceptCharset.isNull()) {
        // Commas become spaces so that one split handles both separators: "foo,UTF-8" gives "foo"
        // and "UTF-8", and an unknown name is passed over for the next.
        acceptCharset.replace(',', ' ');
        Zarn::Vector<String> charsets;
        acceptCharset.split(' ', charsets);
        for (const String& charset : charsets) {
            TextEncoding encoding(charset);
            if (encoding.isValid())
                return encoding;
        }
    }
    if (Frame* frame = document ? document->frame() : nullptr) {
        // A loader that names no valid encoding would give an encoding that encodes nothing.
        TextEncoding encoding(frame->loader()->encoding());
        if (encoding.isValid())
            return encoding;
    }
    return Latin1Encoding();
}

// Returns the 23-character prefix, 16 random characters and a terminating NUL, 40 bytes in all.
// The NUL lets the data be used as a C string and is not part of the boundary.
Zarn::Vector<char> FormDataBuilder::generateUniqueBoundaryString() {
    Zarn::Vector<char> boundary;
    boundary.append(boundaryPrefix, sizeof(boundaryPrefix) - 1);
    for (int i = 0; i < 4; ++i) {
        // The product goes through 64 bits so that even a random number of exactly 1.0 converts
        // with a defined result: 4294967296 does not fit in 32 bits and wraps to 0.
        const uint32_t randomness =
            static_cast<uint32_t>(static_cast<uint64_t>(randomNumber() * 4294967296.0));
        // Each of the four bytes gives one character; the mask keeps its low six bits, the range
        // of the 64-entry map. Byte 0x41 becomes 1, which picks 'B'.
        boundary.append(alphaNumericEncodingMap[(randomness >> 24) & 0x3F]);
        boundary.append(alphaNumericEncodingMap[(randomness >> 16) & 0x3F]);
        boundary.append(alphaNumericEncodingMap[(randomness >> 8) & 0x3F]);
        boundary.append(alphaNumericEncodingMap[randomness & 0x3F]);
    }
    boundary.append('\0');
    return boundary;
}

// Leaves the Content-Disposition line open after the quoted name, so that a filename can still be
// added to it.
void FormDataBuilder::beginMultiPartHeader(Zarn::Vector<char>& buffer, const CString& boundary,
                                           const CString& name) {
    addBoundaryToMultiPartHeader(buffer, boundary);
    append(buffer, "Content-Disposition: form-data; name=\"");
    appendQuotedHeaderValue(buffer, name.data(), name.length());
    buffer.append('"');
}

void FormDataBuilder::addBoundaryToMultiPartHeader(Zarn::Vector<char>& buffer,
                                                   const CString& boundary, bool isLastBoundary) {
    // With boundary X this writes "--X" and a line break, or "--X--" and a line break for the last
    // one, which ends the whole body.
    append(buffer, "--");
    append(buffer, boundary);
    if (isLastBoundary)
        append(buffer, "--");
    append(buffer, "\r\n");
}

void FormDataBuilder::addFilenameToMultiPartHeader(Zarn::Vector<char>& buffer,
                                                   const TextEncoding& encoding,
                                                   const String& filename) {
    append(buffer, "; filename=\"");
    // Encoded before it is quoted, so the escaping sees the very bytes that go into the header.
    CString encoded =
        encoding.encode(filename.characters(), filename.length(), QuestionMarksForUnencodables);
    appendQuotedHeaderValue(buffer, encoded.data(), encoded.length());
    buffer.append('"');
}

void FormDataBuilder::addContentTypeToMultiPartHeader(Zarn::Vector<char>& buffer,
                                                      const CString& mimeType) {
    // The leading line break ends the open Content-Disposition line, so a filename added after
    // this would land on the wrong line. This line stays open in turn for finishMultiPartHeader.
    append(buffer, "\r\nContent-Type: ");
    append(buffer, mimeType);
}

void FormDataBuilder::finishMultiPartHeader(Zarn::Vector<char>& buffer) {
    // The first line break ends the open header line, the second makes the blank line that
    // separates the headers from the part's content.
    append(buffer, "\r\n\r\n");
}

void FormDataBuilder::addKeyValuePairAsFormData(Zarn::Vector<char>& buffer, const CString& key,
                                                const CString& value) {
    // An empty buffer marks the first pair, so the buffer should hold nothing but pairs: a=1 and
    // then b=2 give a=1&b=2.
    if (!buffer.isEmpty())
        buffer.append('&');
    encodeStringAsFormData(buffer, key);
    buffer.append('=');
    encodeStringAsFormData(buffer, value);
}

void FormDataBuilder::encodeStringAsFormData(Zarn::Vector<char>& buffer, const CString& string) {
    const EscapeTable& table = escapeTable();
    // Read as unsigned, since a plain char may be negative for bytes from 0x80 up and would index
    // before the table.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(string.data());
    const size_t length = string.length();

    // Measured first, so the buffer grows once.
    size_t escapedLength = 0;
    for (size_t i = 0; i < length; ++i) {
        // For a, CR, LF, b the sum is 1 + 6 + 6 - 6 + 1 = 8, the size of a%0D%0Ab. The LF's six
        // are added before they are taken off, so the unsigned total cannot drop below zero.
        escapedLength += table.length[bytes[i]];
        if (bytes[i] == '\n' && i && bytes[i - 1] == '\r')
            escapedLength -= 6;
    }
    const size_t start = buffer.size();
    buffer.grow(start + escapedLength);
    // Taken after grow, which may move the storage and leave an earlier pointer dangling.
    char* out = buffer.data() + start;

    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        switch (table.kind[c]) {
        case Escape::Keep:
            *out++ = static_cast<char>(c);
            break;
        case Escape::Space:
            *out++ = '+';
            break;
        case Escape::CR:
            out = writeLineBreak(out);
            // Skips the LF of a pair, which the measuring pass did not count. A lone CR or LF also
            // becomes %0D%0A, so all line breaks come out alike.
            if (i + 1 < length && bytes[i + 1] == '\n')
                ++i;
            break;
        case Escape::LF:
            out = writeLineBreak(out);
            break;
        case Escape::Hex:
            out[0] = '%';
            // The high four bits give the first digit and the low four the second: byte 0xE9 is
            // written as %E9.
            out[1] = hexDigits[c >> 4];
            out[2] = hexDigits[c & 0xF];
            out += 3;
            break;
        }
    }
}

} // namespace Tessaron
