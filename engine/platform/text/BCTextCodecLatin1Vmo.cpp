#include "platform/text/TextCodecLatin1.h"

#include "platform/text/TextCodecSingleByte.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Tessaron {

namespace {

// windows-1252. The five bytes it leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 controls
// of the same value, so every byte decodes and comes back unchanged.
constexpr UChar table[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, // 00-07
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F, // 08-0F
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, // 10-17
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, // 18-1F
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, // 20-27
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, // 28-2F
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30-37
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 38-3F
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, // 40-47
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, // 48-4F
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, // 50-57
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, // 58-5F
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, // 60-67
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, // 68-6F
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, // 70-77
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, // 78-7F
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0-A7
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8-AF
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0-B7
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8-BF
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0-C7
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8-CF
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0-D7
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, // D8-DF
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0-E7
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8-EF
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0-F7
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, // F8-FF
};

#if defined(__x86_64__) || defined(__i386__)
// The low and high bytes of the 80-9F row's units, for the shuffles.
struct RowTables {
    alignas(16) unsigned char low[32];
    alignas(16) unsigned char high[32];
};

const RowTables& rowTables() {
    static const RowTables tables = [] {
        RowTables made;
        for (unsigned i = 0; i < 32; ++i) {
            made.low[i] = static_cast<unsigned char>(table[0x80 + i]);
            made.high[i] = static_cast<unsigned char>(table[0x80 + i] >> 8);
        }
        return made;
    }();
    return tables;
}

// Sixteen bytes at a time in one pass: ASCII blocks widen straight away; in the others the
// 80-9F row is a 32-entry table of 16-bit units, looked up with byte shuffles (low and high
// bytes, each as two 16-entry halves), and every other byte widens as it is. Returns how many
// bytes it decoded, a multiple of 16.
__attribute__((target("ssse3"))) unsigned
decodeWindowsLatin1Blocks(const unsigned char* source, UChar* characters, unsigned length) {
    const unsigned char* lowBytes = rowTables().low;
    const unsigned char* highBytes = rowTables().high;
    const __m128i low0 = _mm_load_si128(reinterpret_cast<const __m128i*>(lowBytes));
    const __m128i low1 = _mm_load_si128(reinterpret_cast<const __m128i*>(lowBytes + 16));
    const __m128i high0 = _mm_load_si128(reinterpret_cast<const __m128i*>(highBytes));
    const __m128i high1 = _mm_load_si128(reinterpret_cast<const __m128i*>(highBytes + 16));
    const __m128i rowMask = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i row = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i halfBit = _mm_set1_epi8(0x10);
    const __m128i indexMask = _mm_set1_epi8(0x0F);

    unsigned i = 0;
    for (; length - i >= 16; i += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        if (!_mm_movemask_epi8(bytes)) {
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(characters + i),
                             _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(characters + i + 8),
                             _mm_unpackhi_epi8(bytes, zero));
            continue;
        }
        __m128i inRow = _mm_cmpeq_epi8(_mm_and_si128(bytes, rowMask), row);
        __m128i index = _mm_and_si128(bytes, indexMask);
        __m128i secondHalf = _mm_cmpeq_epi8(_mm_and_si128(bytes, halfBit), halfBit);
        __m128i low = _mm_or_si128(_mm_and_si128(secondHalf, _mm_shuffle_epi8(low1, index)),
                                   _mm_andnot_si128(secondHalf, _mm_shuffle_epi8(low0, index)));
        __m128i high = _mm_or_si128(_mm_and_si128(secondHalf, _mm_shuffle_epi8(high1, index)),
                                    _mm_andnot_si128(secondHalf, _mm_shuffle_epi8(high0, index)));
        low = _mm_or_si128(_mm_and_si128(inRow, low), _mm_andnot_si128(inRow, bytes));
        high = _mm_and_si128(inRow, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(characters + i), _mm_unpacklo_epi8(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(characters + i + 8),
                         _mm_unpackhi_epi8(low, high));
    }
    return i;
}

// The same thirty-two bytes at a time. The shuffles work within each 128-bit half, so the
// tables are in both halves, and the interleaved halves are put back in order at the end.
__attribute__((target("avx2"))) unsigned
decodeWindowsLatin1BlocksWide(const unsigned char* source, UChar* characters, unsigned length) {
    const unsigned char* lowBytes = rowTables().low;
    const unsigned char* highBytes = rowTables().high;
    const __m256i low0 =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(lowBytes)));
    const __m256i low1 = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(lowBytes + 16)));
    const __m256i high0 =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(highBytes)));
    const __m256i high1 = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(highBytes + 16)));
    const __m256i rowMask = _mm256_set1_epi8(static_cast<char>(0xE0));
    const __m256i row = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i halfBit = _mm256_set1_epi8(0x10);
    const __m256i indexMask = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();

    unsigned i = 0;
    for (; length - i >= 32; i += 32) {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        __m256i high = zero;
        if (_mm256_movemask_epi8(low)) {
            __m256i inRow = _mm256_cmpeq_epi8(_mm256_and_si256(low, rowMask), row);
            __m256i index = _mm256_and_si256(low, indexMask);
            __m256i secondHalf = _mm256_cmpeq_epi8(_mm256_and_si256(low, halfBit), halfBit);
            __m256i rowLow = _mm256_blendv_epi8(_mm256_shuffle_epi8(low0, index),
                                                _mm256_shuffle_epi8(low1, index), secondHalf);
            __m256i rowHigh = _mm256_blendv_epi8(_mm256_shuffle_epi8(high0, index),
                                                 _mm256_shuffle_epi8(high1, index), secondHalf);
            low = _mm256_blendv_epi8(low, rowLow, inRow);
            high = _mm256_and_si256(inRow, rowHigh);
        }
        // Units 0-7 and 16-23, then 8-15 and 24-31.
        __m256i first = _mm256_unpacklo_epi8(low, high);
        __m256i second = _mm256_unpackhi_epi8(low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(characters + i),
                            _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(characters + i + 16),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
    return i;
}
#endif

// Rewrites every unit through the table, from the source bytes.
void applyWindowsLatin1Table(const unsigned char* source, UChar* characters, unsigned length) {
    for (unsigned i = 0; i < length; ++i)
        characters[i] = table[source[i]];
}

Zarn::PassOwnPtr<TextCodec> newStreamingTextDecoderWindowsLatin1(const TextEncoding&, const void*) {
    return new TextCodecLatin1;
}

// The bytes of the characters past ASCII, by code point: every one of them lies in
// U+0080-U+02FF or U+2000-U+212F. 0 where a code point has no byte, as none of them has byte 0.
// U+0081 gives 0x81 (the table maps the byte to it), while U+0080 has no byte.
struct ReverseTable {
    unsigned char low[0x280];
    unsigned char high[0x130];
};

constexpr ReverseTable makeReverseTable() {
    ReverseTable made = {};
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        if (table[b] < 0x300)
            made.low[table[b] - 0x80] = static_cast<unsigned char>(b);
        else
            made.high[table[b] - 0x2000] = static_cast<unsigned char>(b);
    }
    return made;
}

constexpr ReverseTable reverseTable = makeReverseTable();

inline unsigned char byteBeyondASCII(unsigned codePoint) {
    if (codePoint - 0x80 < 0x280)
        return reverseTable.low[codePoint - 0x80];
    if (codePoint - 0x2000 < 0x130)
        return reverseTable.high[codePoint - 0x2000];
    return 0;
}

inline bool windowsLatin1Byte(unsigned codePoint, char& byte) {
    unsigned char found =
        codePoint < 0x80 ? static_cast<unsigned char>(codePoint) : byteBeyondASCII(codePoint);
    byte = static_cast<char>(found);
    return found || !codePoint;
}

// One unit at a time, until a unit has no byte of its own (a surrogate never has); returns how
// many units it encoded.
unsigned encodeWindowsLatin1Units(const UChar* characters, unsigned length, char* bytes) {
    for (unsigned i = 0; i < length; ++i) {
        unsigned unit = characters[i];
        unsigned char byte = unit < 0x80 ? static_cast<unsigned char>(unit) : byteBeyondASCII(unit);
        if (!byte && unit)
            return i;
        bytes[i] = static_cast<char>(byte);
    }
    return length;
}

#if defined(__x86_64__) || defined(__i386__)
// All ones in the units that are their own byte: ASCII and U+00A0-U+00FF.
__attribute__((target("sse2"))) inline __m128i unitsOfTheirOwnByte(__m128i units) {
    const __m128i zero = _mm_setzero_si128();
    __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(0x7F)), zero);
    __m128i upper = _mm_cmpeq_epi16(
        _mm_subs_epu16(_mm_sub_epi16(units, _mm_set1_epi16(0xA0)), _mm_set1_epi16(0x5F)), zero);
    return _mm_or_si128(ascii, upper);
}

__attribute__((target("avx2"))) inline __m256i unitsOfTheirOwnByte(__m256i units) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i ascii = _mm256_cmpeq_epi16(_mm256_subs_epu16(units, _mm256_set1_epi16(0x7F)), zero);
    __m256i upper =
        _mm256_cmpeq_epi16(_mm256_subs_epu16(_mm256_sub_epi16(units, _mm256_set1_epi16(0xA0)),
                                             _mm256_set1_epi16(0x5F)),
                           zero);
    return _mm256_or_si256(ascii, upper);
}

// The units of a block that are not their own byte (the bits of `others`), rare in most text,
// are looked up one by one over the block's narrowed bytes. Returns the block offset of the
// first unit with no byte, or blockSize.
inline unsigned fixUpBlock(const UChar* characters, char* bytes, uint32_t others,
                           unsigned blockSize) {
    for (; others; others &= others - 1) {
        unsigned k = static_cast<unsigned>(__builtin_ctz(others));
        unsigned char byte = byteBeyondASCII(characters[k]);
        if (!byte)
            return k;
        bytes[k] = static_cast<char>(byte);
    }
    return blockSize;
}

// Sixteen units at a time: all are narrowed at once (saturating, so a unit past U+00FF leaves a
// placeholder), then the units that are not their own byte are fixed up. Stops at the first
// unit with no byte, or where fewer than sixteen are left; returns how many units it encoded.
__attribute__((target("sse2"))) unsigned encodeWindowsLatin1Blocks(const UChar* characters,
                                                                   unsigned length, char* bytes) {
    unsigned i = 0;
    for (; length - i >= 16; i += 16) {
        __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + i));
        __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(first, second));
        uint32_t own = static_cast<uint32_t>(_mm_movemask_epi8(
            _mm_packs_epi16(unitsOfTheirOwnByte(first), unitsOfTheirOwnByte(second))));
        if (own == 0xFFFF)
            continue;
        unsigned done = fixUpBlock(characters + i, bytes + i, ~own & 0xFFFF, 16);
        if (done < 16)
            return i + done;
    }
    return i;
}

// The same thirty-two units at a time. The packs work within each 128-bit half, so their
// results come as units 0-7, 16-23, 8-15, 24-31 and are put back in order.
__attribute__((target("avx2"))) unsigned
encodeWindowsLatin1BlocksWide(const UChar* characters, unsigned length, char* bytes) {
    unsigned i = 0;
    for (; length - i >= 32; i += 32) {
        __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(characters + i));
        __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(characters + i + 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + i),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8));
        __m256i ownMask =
            _mm256_packs_epi16(unitsOfTheirOwnByte(first), unitsOfTheirOwnByte(second));
        uint32_t own =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_permute4x64_epi64(ownMask, 0xD8)));
        if (own == 0xFFFFFFFF)
            continue;
        unsigned done = fixUpBlock(characters + i, bytes + i, ~own, 32);
        if (done < 32)
            return i + done;
    }
    return i;
}
#endif

// The longest run of units from the start that are each one byte, written to bytes; returns
// its length. Blocks where the processor has vector instructions, the tail one unit at a time.
unsigned encodeWindowsLatin1Run(const UChar* characters, unsigned length, char* bytes) {
    unsigned done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) {
        done = encodeWindowsLatin1BlocksWide(characters, length, bytes);
        if (length - done >= 32)
            return done;
    }
    if (__builtin_cpu_supports("sse2")) {
        done += encodeWindowsLatin1Blocks(characters + done, length - done, bytes + done);
        if (length - done >= 16)
            return done;
    }
#endif
    return done + encodeWindowsLatin1Units(characters + done, length - done, bytes + done);
}

} // namespace

void TextCodecLatin1::registerEncodingNames(EncodingNameRegistrar registrar) {
    static const char* const names[][2] = {
        {"windows-1252", "windows-1252"},
        {"ISO-8859-1", "ISO-8859-1"},
        {"US-ASCII", "US-ASCII"},
        {"WinLatin1", "windows-1252"},
        {"ibm-1252", "windows-1252"},
        {"ibm-1252_P100-2000", "windows-1252"},
        {"8859-1", "ISO-8859-1"},
        {"CP819", "ISO-8859-1"},
        {"IBM819", "ISO-8859-1"},
        {"csISOLatin1", "ISO-8859-1"},
        {"iso-ir-100", "ISO-8859-1"},
        {"iso_8859-1:1987", "ISO-8859-1"},
        {"l1", "ISO-8859-1"},
        {"latin1", "ISO-8859-1"},
        {"ANSI_X3.4-1968", "US-ASCII"},
        {"ANSI_X3.4-1986", "US-ASCII"},
        {"ASCII", "US-ASCII"},
        {"IBM367", "US-ASCII"},
        {"ISO646-US", "US-ASCII"},
        {"ISO_646.irv:1991", "US-ASCII"},
        {"cp367", "US-ASCII"},
        {"csASCII", "US-ASCII"},
        {"ibm-367_P100-1995", "US-ASCII"},
        {"iso-ir-6", "US-ASCII"},
        {"iso-ir-6-us", "US-ASCII"},
        {"us", "US-ASCII"},
        {"x-ansi", "US-ASCII"},
    };
    for (const auto& name : names)
        registrar(name[0], name[1]);
}

void TextCodecLatin1::registerCodecs(TextCodecRegistrar registrar) {
    registrar("windows-1252", newStreamingTextDecoderWindowsLatin1, nullptr);
    registrar("ISO-8859-1", newStreamingTextDecoderWindowsLatin1, nullptr);
    registrar("US-ASCII", newStreamingTextDecoderWindowsLatin1, nullptr);
}

String TextCodecLatin1::decode(const char* bytes, unsigned length, bool, bool, bool&) {
    UChar* characters;
    RefPtr<StringImpl> string = StringImpl::createUninitialized(length, characters);
    if (!string || !length)
        return string;

    const unsigned char* source = reinterpret_cast<const unsigned char*>(bytes);
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("ssse3")) {
        unsigned done = 0;
        if (__builtin_cpu_supports("avx2"))
            done = decodeWindowsLatin1BlocksWide(source, characters, length);
        done += decodeWindowsLatin1Blocks(source + done, characters + done, length - done);
        applyWindowsLatin1Table(source + done, characters + done, length - done);
        return string;
    }
#endif
    // Without byte shuffles: bytes are widened a block at a time, in a loop the compiler turns
    // into wide loads and stores; only a block holding a byte past ASCII goes through the
    // table, while it is still in the cache.
    constexpr unsigned blockSize = 2048;
    for (unsigned start = 0; start < length; start += blockSize) {
        unsigned count = std::min(blockSize, length - start);
        unsigned char any = 0;
        for (unsigned i = start; i < start + count; ++i) {
            characters[i] = source[i];
            any |= source[i];
        }
        if (any & 0x80)
            applyWindowsLatin1Table(source + start, characters + start, count);
    }
    return string;
}

CString encodeSingleByteASCII(const UChar* characters, unsigned length) {
    char* buffer;
    CString string = CString::newUninitialized(length, buffer);
    // The new buffer overlaps nothing; saying so lets the loop run on wide registers, as a
    // char store could otherwise change the units still to be read.
    char* __restrict bytes = buffer;
    UChar any = 0;
    for (unsigned i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(characters[i]);
        any |= characters[i];
    }
    if (any & 0xFF80)
        return CString();
    return string;
}

CString TextCodecLatin1::encode(const UChar* characters, unsigned length,
                                UnencodableHandling handling) {
    // Longer than any CString; no String is that long.
    if (length > 0xFFFFFFFEU)
        return CString();
    // Text whose every unit has a byte, the usual case, is written straight into the result.
    char* buffer;
    CString string = CString::newUninitialized(length, buffer);
    unsigned done = encodeWindowsLatin1Run(characters, length, buffer);
    if (done == length)
        return string;
    return encodeSingleByteComplex(
        characters, length, handling,
        [](unsigned c, char& byte) { return windowsLatin1Byte(c, byte); }, encodeWindowsLatin1Run,
        buffer, done);
}

} // namespace Tessaron
