/*
 * Maps each byte to one UTF-16 unit and back for the "x-user-defined" encoding. Decoding and
 * encoding share one formula, userDefinedCharacter, so the two directions can't drift apart.
 */
#include "platform/text/TextCodecUserDefined.h"

#include "platform/text/TextCodecSingleByte.h"

namespace Tessaron {

namespace {

Zarn::PassOwnPtr<TextCodec> newStreamingTextDecoderUserDefined(const TextEncoding&, const void*) {
    return new TextCodecUserDefined;
}

// The byte sign-extended to 16 bits and masked with 0xF7FF.
inline UChar userDefinedCharacter(unsigned char byte) {
    // 0x41 stays U+0041, while 0x80 is extended to 0xFF80 and masked to U+F780; 0xFF ends at
    // U+F7FF.
    return static_cast<UChar>(static_cast<int16_t>(static_cast<int8_t>(byte)) & 0xF7FF);
}

// Maps the low byte forward and compares at full width: U+F780 gives byte 0x80, but U+0080 fails
// because 0x80 maps to U+F780. On failure byte is left untouched.
bool userDefinedByte(unsigned codePoint, char& byte) {
    if (codePoint != userDefinedCharacter(static_cast<unsigned char>(codePoint)))
        return false;
    byte = static_cast<char>(codePoint);
    return true;
}

} // namespace

void TextCodecUserDefined::registerEncodingNames(EncodingNameRegistrar registrar) {
    registrar("x-user-defined", "x-user-defined");
}

void TextCodecUserDefined::registerCodecs(TextCodecRegistrar registrar) {
    registrar("x-user-defined", newStreamingTextDecoderUserDefined, nullptr);
}

// No byte depends on its neighbours, so a stream may be split anywhere.
String TextCodecUserDefined::decode(const char* bytes, unsigned length, bool, bool, bool&) {
    UChar* characters;
    RefPtr<StringImpl> string = StringImpl::createUninitialized(length, characters);
    if (!string)
        return String();
    const unsigned char* source = reinterpret_cast<const unsigned char*>(bytes);
    for (unsigned i = 0; i < length; ++i)
        characters[i] = userDefinedCharacter(source[i]);
    return string;
}

CString TextCodecUserDefined::encode(const UChar* characters, unsigned length,
                                     UnencodableHandling handling) {
    return encodeSingleByte(characters, length, handling,
                            [](unsigned c, char& byte) { return userDefinedByte(c, byte); });
}

} // namespace Tessaron
