// The first input byte picks an encoding and the second a chunk size; the rest is decoded in
// chunks of that size and all at once. The built-in codecs must give the same text both ways
// and round-trip it; every codec must survive any bytes, and encoding the decoded text (with
// each handling of unencodable characters) must succeed.
#include "FuzzBytes.h"

#include "platform/text/TextEncoding.h"
#include "platform/text/TextEncodingRegistry.h"
#include "zarn/OwnPtr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Tessaron;

static const char* const encodings[] = {
    "windows-1252", "US-ASCII",  "x-user-defined", "UTF-16LE",    "UTF-16BE",
    "UTF-8",        "Shift_JIS", "EUC-JP",         "ISO-2022-JP", "GB18030",
    "Big5",         "EUC-KR",    "UTF-7",          "UTF-32LE",    "KOI8-R",
};

static bool isBuiltIn(unsigned choice) {
    return choice < 5;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    unsigned choice = data[0] % (sizeof encodings / sizeof encodings[0]);
    size_t chunkSize = data[1] % 17 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    unsigned length = static_cast<unsigned>(size - 2);

    TextEncoding encoding(encodings[choice]);
    check(encoding.isValid());
    bool sawError = false;
    String whole = encoding.decode(bytes, length, false, sawError);
    check(!whole.isNull() || !length);

    Zarn::OwnPtr<TextCodec> codec = newTextCodec(encoding);
    check(codec.get());
    String chunked("");
    for (size_t start = 0; start < length; start += chunkSize) {
        size_t count = length - start < chunkSize ? length - start : chunkSize;
        bool last = start + count == length;
        chunked.append(
            codec->decode(bytes + start, static_cast<unsigned>(count), last, false, sawError));
    }

    if (isBuiltIn(choice)) {
        check(chunked == whole || (whole.isNull() && chunked.isEmpty()));
        check(!sawError);
        CString back =
            encoding.encode(whole.characters(), whole.length(), QuestionMarksForUnencodables);
        // A trailing odd UTF-16 byte is dropped; every other byte comes back.
        size_t expected = choice >= 3 ? length & ~1U : length;
        check(back.length() == expected && !std::memcmp(back.data(), bytes, expected));
    }

    for (UnencodableHandling handling : {QuestionMarksForUnencodables, EntitiesForUnencodables,
                                         URLEncodedEntitiesForUnencodables}) {
        CString encoded = encoding.encode(whole.characters(), whole.length(), handling);
        check(!encoded.isNull());
    }
    return 0;
}
