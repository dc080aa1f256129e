#include "core/platform/text/TextCodecICU.h"

#include "core/platform/text/ICUConverterWrapper.h"
#include "platform/ThreadGlobalData.h"
#include "zarn/FastMalloc.h"
#include "zarn/MainThread.h"
#include "zarn/Vector.h"

#include <algorithm>
#include <cstring>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace Tessaron {

namespace {

// ICU's unit type: the same 16 bits as ours under another C++ type.
typedef ::UChar ICUChar;
static_assert(sizeof(ICUChar) == sizeof(UChar));

// The encodings most documents use, each under the name pages give it, with the few names
// pages use that ICU does not list among the converter's aliases. UTF-32 stays in the extended
// set: the registry asks whether an ICU converter is wide only once that set exists, so no wide
// encoding of this family may exist before it.
struct BaseEncoding {
    const char* name;
    const char* const* extraAliases;
    // The converter that reads it, when not the one its name opens.
    const char* decodingConverter = nullptr;
};

const char* const utf8Aliases[] = {"unicode20utf8", "x-unicode20utf8", nullptr};
const char* const shiftJISAliases[] = {"x-sjis", "sjis", nullptr};
const char* const eucJPAliases[] = {"x-euc-jp", nullptr};
const char* const gbkAliases[] = {"x-gbk", nullptr};
const char* const big5Aliases[] = {"x-x-big5", nullptr};
const char* const macintoshAliases[] = {"x-mac-roman", nullptr};
const char* const koi8UAliases[] = {"KOI8-RU", nullptr};
const char* const noAliases[] = {nullptr};

const BaseEncoding baseEncodings[] = {
    {"UTF-8", utf8Aliases},
    {"ISO-8859-2", noAliases},
    {"ISO-8859-3", noAliases},
    {"ISO-8859-4", noAliases},
    {"ISO-8859-5", noAliases},
    {"ISO-8859-6", noAliases},
    {"ISO-8859-7", noAliases},
    {"ISO-8859-9", noAliases},
    {"ISO-8859-10", noAliases},
    {"ISO-8859-13", noAliases},
    {"ISO-8859-14", noAliases},
    {"ISO-8859-15", noAliases},
    {"windows-1250", noAliases},
    {"windows-1251", noAliases},
    {"windows-1253", noAliases},
    {"windows-1254", noAliases},
    {"windows-1255", noAliases},
    {"windows-1256", noAliases},
    {"windows-1257", noAliases},
    {"windows-1258", noAliases},
    {"windows-874", noAliases},
    {"KOI8-R", noAliases},
    {"KOI8-U", koi8UAliases},
    {"IBM866", noAliases},
    {"macintosh", macintoshAliases},
    {"Shift_JIS", shiftJISAliases},
    {"EUC-JP", eucJPAliases},
    {"ISO-2022-JP", noAliases},
    {"GBK", gbkAliases},
    {"GB18030", noAliases},
    {"Big5", big5Aliases},
    // Pages labelled EUC-KR use the Windows superset's extra syllables freely; every EUC-KR
    // byte pair reads the same in both.
    {"EUC-KR", noAliases, "windows-949"},
};

// ICU lists the logical-order Hebrew label as a synonym of ISO-8859-8, the visual-order one.
// The same converter decodes both, but text in the logical one must not be taken for visually
// ordered, so the label keeps a canonical name of its own.
const char logicalHebrewName[] = "ISO-8859-8-I";

// Every ICU alias of the converter a name opens, each registered for canonicalName.
void registerICUAliases(EncodingNameRegistrar registrar, const char* converterName,
                        const char* canonicalName) {
    UErrorCode error = U_ZERO_ERROR;
    uint16_t count = ucnv_countAliases(converterName, &error);
    for (uint16_t i = 0; U_SUCCESS(error) && i < count; ++i) {
        const char* alias = ucnv_getAlias(converterName, i, &error);
        if (U_SUCCESS(error) && alias)
            registrar(alias, canonicalName);
    }
}

// ICU's own name for the converter that a name opens; the name itself when ICU has no alias
// entry for it.
const char* converterNameFor(const char* name) {
    UErrorCode error = U_ZERO_ERROR;
    const char* converterName = ucnv_getAlias(name, 0, &error);
    return U_SUCCESS(error) && converterName ? converterName : name;
}

// The name a converter is known by on the web: its MIME name, else its IANA name, else ICU's.
const char* standardNameFor(const char* converterName) {
    for (const char* standard : {"MIME", "IANA"}) {
        UErrorCode error = U_ZERO_ERROR;
        const char* name = ucnv_getStandardName(converterName, standard, &error);
        if (U_SUCCESS(error) && name)
            return name;
    }
    return converterName;
}

Zarn::PassOwnPtr<TextCodec> newTextCodecICU(const TextEncoding&, const void* converterName) {
    return new TextCodecICU(static_cast<const char*>(converterName));
}

// The converter kept open between codecs, so a page's many decoders and encoders of one
// encoding open it once. Only the main thread uses the slot, as the holder of main-thread data
// has no lock; other threads open and close converters of their own.
UConverter*& cachedConverterSlot() {
    return threadGlobalData().cachedConverterICU().converter;
}

// Doubles the buffer, but to no more than limit elements; false when it is there already.
template <typename T> bool growBuffer(Zarn::Vector<T>& buffer, size_t limit) {
    if (buffer.size() >= limit)
        return false;
    buffer.grow(std::min(buffer.size() * 2, limit));
    return true;
}

struct ToUnicodeContext {
    bool stopOnError;
    bool sawError;
};

// Malformed input is flagged, then either stops the conversion or becomes U+FFFD.
void toUnicodeCallback(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                       UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR)
        return;
    ToUnicodeContext* state = static_cast<ToUnicodeContext*>(const_cast<void*>(context));
    state->sawError = true;
    if (state->stopOnError)
        return;
    static const ICUChar replacement = 0xFFFD;
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

struct FromUnicodeContext {
    UnencodableHandling handling;
    bool writingReplacement;
};

// A character the encoding lacks, or a lone surrogate, becomes the replacement text of the
// handling, converted into the target encoding like any other text. Encodings that cannot
// hold the replacement text itself (a few double-byte ones lack ASCII) get their own
// substitution bytes for it instead of a replacement of the replacement, without end.
void fromUnicodeCallback(const void* context, UConverterFromUnicodeArgs* args,
                         const ICUChar* codeUnits, int32_t length, UChar32 codePoint,
                         UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR)
        return;
    FromUnicodeContext* state = static_cast<FromUnicodeContext*>(const_cast<void*>(context));
    if (state->writingReplacement) {
        UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, error);
        return;
    }
    UnencodableReplacementArray bytes;
    int replacementLength = TextCodec::getUnencodableReplacement(static_cast<unsigned>(codePoint),
                                                                 state->handling, bytes);
    ICUChar replacement[sizeof(UnencodableReplacementArray)];
    for (int i = 0; i < replacementLength; ++i)
        replacement[i] = static_cast<unsigned char>(bytes[i]);
    const ICUChar* start = replacement;
    *error = U_ZERO_ERROR;
    state->writingReplacement = true;
    ucnv_cbFromUWriteUChars(args, &start, replacement + replacementLength, 0, error);
    state->writingReplacement = false;
}

} // namespace

void TextCodecICU::registerBaseEncodingNames(EncodingNameRegistrar registrar) {
    for (const BaseEncoding& encoding : baseEncodings) {
        registrar(encoding.name, encoding.name);
        registerICUAliases(registrar, encoding.name, encoding.name);
        for (const char* const* alias = encoding.extraAliases; *alias; ++alias)
            registrar(*alias, encoding.name);
    }
}

void TextCodecICU::registerBaseCodecs(TextCodecRegistrar registrar) {
    for (const BaseEncoding& encoding : baseEncodings) {
        const char* converter =
            encoding.decodingConverter ? encoding.decodingConverter : encoding.name;
        registrar(encoding.name, newTextCodecICU, converterNameFor(converter));
    }
}

void TextCodecICU::registerExtendedEncodingNames(EncodingNameRegistrar registrar) {
    // First, so that ICU's list does not make it an alias of the visual-order name.
    registrar(logicalHebrewName, logicalHebrewName);
    int32_t count = ucnv_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
        const char* converterName = ucnv_getAvailableName(i);
        if (!converterName)
            continue;
        const char* canonicalName = standardNameFor(converterName);
        registrar(canonicalName, canonicalName);
        registerICUAliases(registrar, converterName, canonicalName);
    }
}

void TextCodecICU::registerExtendedCodecs(TextCodecRegistrar registrar) {
    registrar(logicalHebrewName, newTextCodecICU, converterNameFor(logicalHebrewName));
    int32_t count = ucnv_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
        if (const char* converterName = ucnv_getAvailableName(i))
            registrar(standardNameFor(converterName), newTextCodecICU, converterName);
    }
}

bool TextCodecICU::usesWideCodeUnits(const char* encodingName) {
    // Names outside ICU's alias table (the built-in x-user-defined) are never opened: a failed
    // open searches the data files every time.
    UErrorCode error = U_ZERO_ERROR;
    const char* converterName = ucnv_getAlias(encodingName, 0, &error);
    if (U_FAILURE(error) || !converterName)
        return false;
    UConverter* converter = ucnv_open(converterName, &error);
    bool wide = U_SUCCESS(error) && converter && ucnv_getMinCharSize(converter) > 1;
    if (converter)
        ucnv_close(converter);
    return wide;
}

TextCodecICU::~TextCodecICU() {
    releaseICUConverter();
}

bool TextCodecICU::createICUConverter() {
    if (isMainThread()) {
        UConverter*& cached = cachedConverterSlot();
        if (cached) {
            UErrorCode error = U_ZERO_ERROR;
            const char* cachedName = ucnv_getName(cached, &error);
            if (U_SUCCESS(error) && cachedName && !std::strcmp(cachedName, m_converterName)) {
                m_converterICU = cached;
                cached = nullptr;
                return true;
            }
        }
    }
    UErrorCode error = U_ZERO_ERROR;
    m_converterICU = ucnv_open(m_converterName, &error);
    if (U_FAILURE(error) && m_converterICU) {
        ucnv_close(m_converterICU);
        m_converterICU = nullptr;
    }
    return m_converterICU;
}

void TextCodecICU::releaseICUConverter() {
    if (!m_converterICU)
        return;
    UConverter* converter = m_converterICU;
    m_converterICU = nullptr;
    if (!isMainThread()) {
        ucnv_close(converter);
        return;
    }
    // Reset, so the next codec starts from a clean state; the converter it displaces closes.
    ucnv_reset(converter);
    UConverter*& cached = cachedConverterSlot();
    if (cached)
        ucnv_close(cached);
    cached = converter;
}

String TextCodecICU::decode(const char* bytes, unsigned length, bool flush, bool stopOnError,
                            bool& sawError) {
    if (!m_converterICU && !createICUConverter()) {
        sawError = true;
        return String();
    }

    ToUnicodeContext context = {stopOnError, false};
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setToUCallBack(m_converterICU, toUnicodeCallback, &context, nullptr, nullptr, &error);

    // Most encodings give at most one unit a byte; the loop grows the buffer for the others,
    // up to the longest string. The converter writes every unit kept, so the buffer is not
    // cleared first: for a single-byte encoding clearing it cost a third as much as converting.
    const size_t maxUnits = StringImpl::maxLength;
    size_t capacity = std::min(static_cast<size_t>(length) + 16, maxUnits);
    auto* units = static_cast<UChar*>(Zarn::fastMalloc(capacity * sizeof(UChar)));
    size_t written = 0;
    const char* source = bytes;
    const char* sourceLimit = bytes + length;
    for (;;) {
        ICUChar* target = reinterpret_cast<ICUChar*>(units) + written;
        ICUChar* targetLimit = reinterpret_cast<ICUChar*>(units) + capacity;
        error = U_ZERO_ERROR;
        ucnv_toUnicode(m_converterICU, &target, targetLimit, &source, sourceLimit, nullptr, flush,
                       &error);
        written = static_cast<size_t>(target - reinterpret_cast<ICUChar*>(units));
        if (error != U_BUFFER_OVERFLOW_ERROR || capacity >= maxUnits)
            break;
        capacity = std::min(capacity * 2, maxUnits);
        units = static_cast<UChar*>(Zarn::fastRealloc(units, capacity * sizeof(UChar)));
    }
    Zarn::Vector<UChar> result;
    result.adopt(units, written, capacity);
    if (U_FAILURE(error)) {
        // Stopped at malformed input (or at the longest string): what came before stands, and
        // the converter starts afresh for any later chunk.
        sawError = true;
        ucnv_resetToUnicode(m_converterICU);
    }
    if (context.sawError)
        sawError = true;
    return String::adopt(result);
}

CString TextCodecICU::encode(const UChar* characters, unsigned length,
                             UnencodableHandling handling) {
    if (!length)
        return CString("", 0);
    if (!m_converterICU && !createICUConverter())
        return CString();

    FromUnicodeContext context = {handling, false};
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setFromUCallBack(m_converterICU, fromUnicodeCallback, &context, nullptr, nullptr, &error);
    ucnv_resetFromUnicode(m_converterICU);

    // A CString holds at most 2^32 - 2 bytes.
    constexpr size_t maxBytes = 0xFFFFFFFEU;
    Zarn::Vector<char> result;
    result.grow(std::min(static_cast<size_t>(length) * ucnv_getMaxCharSize(m_converterICU) / 2 + 16,
                         maxBytes));
    size_t written = 0;
    const ICUChar* source = reinterpret_cast<const ICUChar*>(characters);
    const ICUChar* sourceLimit = source + length;
    for (;;) {
        char* target = result.data() + written;
        char* targetLimit = result.data() + result.size();
        error = U_ZERO_ERROR;
        ucnv_fromUnicode(m_converterICU, &target, targetLimit, &source, sourceLimit, nullptr, true,
                         &error);
        written = static_cast<size_t>(target - result.data());
        if (error != U_BUFFER_OVERFLOW_ERROR || !growBuffer(result, maxBytes))
            break;
    }
    if (U_FAILURE(error))
        return CString();
    return CString(result.data(), static_cast<unsigned>(written));
}

} // namespace Tessaron
