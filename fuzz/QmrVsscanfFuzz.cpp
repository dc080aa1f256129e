// Fuzzes the curses port's scanner. The input is a format, a NUL, then the text to scan. Every
// argument slot is as large as the text, so no conversion the format asks for can overrun it;
// the scanner itself must never read past either text nor claim more items than it could store.
//
// The same bytes also build a format from a small grammar and a text from a small alphabet on
// which the scanner and the C library's sscanf agree by rule, and the two are compared item by
// item. Left out, as the two differ there on purpose: %i, %%, "0x" (no 'x' in the text), '-'
// before octal and hexadecimal numbers, exponents (no 'e'), ranges in sets (no '-' in them),
// carriage returns, vertical tabs and form feeds, numbers without a width (they may overflow),
// a text that ends right after a '.', %c of more than one character (the library takes what is
// left when the text ends early), and %n once the scan has stopped (the scanner returns as soon
// as the text is used up; the library goes on to store it).
#include "FuzzBytes.h"
#include "curses/qmrutil.h"
#include "tests/support/QmrScan.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kArguments = 16;

// Any format on any text: no overrun, no impossible count.
void scanAnything(const uint8_t* data, size_t size) {
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t formatLength = split ? size_t(split - data) : size;
    std::string format(reinterpret_cast<const char*>(data), formatLength);
    std::string input =
        split ? std::string(reinterpret_cast<const char*>(split + 1), size - formatLength - 1)
              : std::string();
    // Texts end at their first NUL, as C strings do.
    input.resize(std::strlen(input.c_str()));

    // At most kArguments conversions: cut the format before the next '%'.
    size_t percents = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && ++percents > kArguments) {
            format.resize(i);
            break;
        }
    }

    // Room for the longest string a conversion can store, or a long or a double.
    size_t slotSize = input.size() + 1 > sizeof(double) ? input.size() + 1 : sizeof(double);
    std::vector<std::vector<uint64_t>> slots(kArguments,
                                             std::vector<uint64_t>((slotSize + 7) / 8 + 1));
    void* a[kArguments];
    for (size_t i = 0; i < kArguments; ++i)
        a[i] = slots[i].data();

    int result = qmrScan(input.c_str(), format.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                         a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15]);
    check(result >= -1 && result <= int(percents));
}

// What one argument of the grammar's format receives.
enum class Kind { Int, Short, Long, Float, Double, Text, Chars, Count };

struct Argument {
    Kind kind;
    size_t width;   // of Chars
    int assignment; // how many counted assignments come before it
};

using Grammar = FuzzBytes;

// The text's alphabet: digits, hexadecimal letters, signs, a point, separators and spaces.
constexpr char kAlphabet[] = "0123456789abcdfABCDF .,:+-\t\n;z%";
constexpr size_t kAlphabetSize = sizeof kAlphabet - 1;

// A format of at most kArguments arguments and what each receives; unsignedBases tells whether
// it has octal or hexadecimal conversions.
std::string makeFormat(Grammar& in, std::vector<Argument>& arguments, bool& unsignedBases) {
    static const char letters[] = "duoxXfgeEGsc[n";
    std::string format;
    int assignments = 0;
    unsignedBases = false;
    while (in.size && arguments.size() < kArguments) {
        uint8_t token = in.next() % 8;
        if (token < 2) {
            format += token ? ' ' : " ,:;a"[in.next() % 5];
            continue;
        }
        char letter = letters[in.next() % (sizeof letters - 1)];
        bool assign = letter == 'n' || in.next() % 4;
        format += assign ? "%" : "%*";
        Kind kind = Kind::Text;
        size_t width = 0;
        if (std::strchr("duoxX", letter)) {
            width = 1 + in.next() % 9;
            uint8_t size = in.next() % 3;
            kind = size == 0 ? Kind::Int : size == 1 ? Kind::Short : Kind::Long;
            format += std::to_string(width) + (size == 1 ? "h" : size == 2 ? "l" : "");
            unsignedBases |= letter == 'o' || letter == 'x' || letter == 'X';
        } else if (std::strchr("fgeEG", letter)) {
            width = 1 + in.next() % 9;
            bool isDouble = in.next() % 2;
            kind = isDouble ? Kind::Double : Kind::Float;
            format += std::to_string(width) + (isDouble ? "l" : "");
        } else if (letter == 'c') {
            width = 1;
            kind = Kind::Chars;
        } else if (letter == 's' || letter == '[') {
            if (uint8_t limit = in.next() % 10)
                format += std::to_string(limit);
        } else {
            kind = Kind::Count;
        }
        format += letter;
        if (letter == '[') {
            if (in.next() % 3 == 0)
                format += '^';
            for (size_t members = 1 + in.next() % 4; members; --members) {
                char member = kAlphabet[in.next() % kAlphabetSize];
                format += member == '-' ? '+' : member;
            }
            format += ']';
        }
        if (assign) {
            arguments.push_back(Argument{kind, width, assignments});
            assignments += kind != Kind::Count;
        }
    }
    return format;
}

bool closeEnough(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

void compareWithTheCLibrary(const uint8_t* data, size_t size) {
    Grammar in{data, size};
    std::vector<Argument> arguments;
    bool unsignedBases;
    std::string format = makeFormat(in, arguments, unsignedBases);
    std::string input;
    while (in.size) {
        char c = kAlphabet[in.next() % kAlphabetSize];
        if (c != '-' || !unsignedBases)
            input += c;
    }
    while (!input.empty() && input.back() == '.')
        input.pop_back();

    constexpr uint8_t sentinel = 0xA5;
    size_t slotSize = std::max<size_t>(input.size() + 1, 16);
    std::vector<std::vector<uint8_t>> ours(kArguments, std::vector<uint8_t>(slotSize, sentinel));
    std::vector<std::vector<uint8_t>> theirs = ours;
    void* a[kArguments];
    void* b[kArguments];
    for (size_t i = 0; i < kArguments; ++i) {
        a[i] = ours[i].data();
        b[i] = theirs[i].data();
    }
    int ourResult = qmrScan(input.c_str(), format.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                            a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15]);
    int theirResult = std::sscanf(input.c_str(), format.c_str(), b[0], b[1], b[2], b[3], b[4], b[5],
                                  b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    // Running out of text before the first item gives -1 in both, by slightly different rules;
    // either way nothing was assigned.
    int assigned = std::max(ourResult, 0);
    check(assigned == std::max(theirResult, 0));

    for (size_t i = 0; i < arguments.size(); ++i) {
        const Argument& argument = arguments[i];
        const uint8_t* x = ours[i].data();
        const uint8_t* y = theirs[i].data();
        if (argument.kind == Kind::Count) {
            if (x[0] != sentinel || x[1] != sentinel)
                check(!std::memcmp(x, y, sizeof(int)));
            continue;
        }
        if (argument.assignment >= assigned)
            continue;
        switch (argument.kind) {
        case Kind::Int:
            check(!std::memcmp(x, y, sizeof(int)));
            break;
        case Kind::Short:
            check(!std::memcmp(x, y, sizeof(short)));
            break;
        case Kind::Long:
            check(!std::memcmp(x, y, sizeof(long)));
            break;
        case Kind::Float: {
            float u, v;
            std::memcpy(&u, x, sizeof u);
            std::memcpy(&v, y, sizeof v);
            check(closeEnough(u, v, 1e-6));
            break;
        }
        case Kind::Double: {
            double u, v;
            std::memcpy(&u, x, sizeof u);
            std::memcpy(&v, y, sizeof v);
            check(closeEnough(u, v, 1e-12));
            break;
        }
        case Kind::Text:
            check(!std::strcmp(reinterpret_cast<const char*>(x), reinterpret_cast<const char*>(y)));
            break;
        case Kind::Chars:
            check(!std::memcmp(x, y, argument.width));
            break;
        case Kind::Count:
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scanAnything(data, size);
    compareWithTheCLibrary(data, size);
    return 0;
}
