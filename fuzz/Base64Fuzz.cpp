// Decodes the input as base64 text; whatever decodes must encode to text that decodes to the
// same bytes. The input's bytes themselves must survive encoding with and without line feeds.
#include "FuzzBytes.h"

#include "platform/text/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

static bool same(const Zarn::Vector<char>& a, const Zarn::Vector<char>& b) {
    return a.size() == b.size() && (!a.size() || !memcmp(a.data(), b.data(), a.size()));
}

static void roundTrip(const Zarn::Vector<char>& bytes, bool insertLFs) {
    Zarn::Vector<char> text;
    Zarn::Vector<char> back;
    Tessaron::base64Encode(bytes, text, insertLFs);
    check(Tessaron::base64Decode(text, back));
    check(same(back, bytes));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Zarn::Vector<char> input;
    input.append(reinterpret_cast<const char*>(data), size);

    Zarn::Vector<char> decoded;
    if (Tessaron::base64Decode(input, decoded)) {
        check(decoded.size() <= size);
        roundTrip(decoded, true);
    }
    roundTrip(input, false);
    roundTrip(input, true);
    return 0;
}
