/*
 * Turns UTF-16 bytes of either byte order into strings and back, and gives the registry the names
 * and factories of both codecs. decode keeps an odd last byte in the codec for the next call, so
 * the chunks of one stream must go through one codec in order. encode keeps no such state.
 */
#include "platform/text/TextCodecUTF16.h"

namespace Tessaron {

namespace {

Zarn::PassOwnPtr<TextCodec> newStreamingTextDecoderUTF16LE(const TextEncoding&, const void*) {
    return new TextCodecUTF16(true);
}

Zarn::PassOwnPtr<TextCodec> newStreamingTextDecoderUTF16BE(const TextEncoding&, const void*) {
    return new TextCodecUTF16(false);
}

} // namespace

void TextCodecUTF16::registerEncodingNames(EncodingNameRegistrar registrar) {
    // The canonical names go first: an alias takes the pointer already stored for its canonical
    // name, and encodings are compared by that pointer.
    registrar("UTF-16LE", "UTF-16LE");
    registrar("UTF-16BE", "UTF-16BE");

    registrar("ISO-10646-UCS-2", "UTF-16LE");
    registrar("UCS-2", "UTF-16LE");
    registrar("UTF-16", "UTF-16LE");
    registrar("Unicode", "UTF-16LE");
    registrar("csUnicode", "UTF-16LE");
    registrar("unicodeFEFF", "UTF-16LE");

    registrar("unicodeFFFE", "UTF-16BE");
}

void TextCodecUTF16::registerCodecs(TextCodecRegistrar registrar) {
    // Needs registerEncodingNames to have run, since the registry drops a codec whose name it
    // can't find.
    registrar("UTF-16LE", newStreamingTextDecoderUTF16LE, nullptr);
    registrar("UTF-16BE", newStreamingTextDecoderUTF16BE, nullptr);
}

String TextCodecUTF16::decode(const char* bytes, unsigned length, bool, bool, bool&) {
    if (!length)
        return String();

    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + length;
    // A carried byte counts as input: with 3 new bytes it makes 4, so 2 units.
    size_t numBytes = static_cast<size_t>(length) + m_haveBufferedByte;
    UChar* q;
    RefPtr<StringImpl> string = StringImpl::createUninitialized(numBytes / 2, q);
    if (!string)
        return String();

    if (m_haveBufferedByte && numBytes >= 2) {
        UChar c = m_littleEndian ? (*p << 8) | m_bufferedByte : (m_bufferedByte << 8) | *p;
        *q++ = c;
        ++p;
        m_haveBufferedByte = false;
    }
    size_t pairs = static_cast<size_t>(end - p) / 2;
    if (m_littleEndian) {
        for (size_t i = 0; i < pairs; ++i)
            q[i] = static_cast<UChar>(p[2 * i] | (p[2 * i + 1] << 8));
    } else {
        for (size_t i = 0; i < pairs; ++i)
            q[i] = static_cast<UChar>((p[2 * i] << 8) | p[2 * i + 1]);
    }
    p += 2 * pairs;

    // Little-endian bytes 41 00 42 give U+0041 and leave 42 here; a next call that starts with 00
    // completes U+0042.
    if (p != end) {
        m_bufferedByte = *p;
        m_haveBufferedByte = true;
    }
    return string;
}

// Every unit is written as it stands, lone surrogates included, so the handling argument has
// nothing to decide. No byte order mark is added.
CString TextCodecUTF16::encode(const UChar* characters, unsigned length, UnencodableHandling) {
    // Two bytes a unit must still fit a CString.
    if (length > 0x7FFFFFFFU)
        return CString();
    char* buffer;
    CString result = CString::newUninitialized(length * 2, buffer);
    // The new buffer overlaps nothing, which lets the loops below run on wide registers.
    char* __restrict bytes = buffer;
    if (m_littleEndian) {
        for (unsigned i = 0; i < length; ++i) {
            bytes[2 * i] = static_cast<char>(characters[i]);
            bytes[2 * i + 1] = static_cast<char>(characters[i] >> 8);
        }
    } else {
        for (unsigned i = 0; i < length; ++i) {
            bytes[2 * i] = static_cast<char>(characters[i] >> 8);
            bytes[2 * i + 1] = static_cast<char>(characters[i]);
        }
    }
    return result;
}

} // namespace Tessaron
