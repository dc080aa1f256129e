// The curses port's scanner: its own rules as a table, the cases where it parts from the C
// library on purpose, and a comparison with glibc's sscanf over generated inputs from the
// subset where the two agree.
#include "ScanHarness.h"

#include "curses/qmrutil.h"
#include "tests/support/QmrScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <random>
#include <string>

using namespace ScanHarness;

namespace {

struct Row {
    const char* input;
    const char* format;
    int result;
    const char* stored; // render(): each assigned item, '|' between, "-" for nothing stored
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "input \"" << row.input << "\" format \"" << row.format << "\"";
}

void expectRow(const Row& row) {
    Slots slots;
    EXPECT_EQ(scanQmr(row.input, row.format, slots), row.result) << row;
    EXPECT_EQ(render(row.format, slots), row.stored) << row;
}

} // namespace

TEST(QmrVsscanf, Rules) {
    const Row rows[] = {
        // Examples the scanner is built around.
        {"12 abc", "%d %s", 2, "12|abc"},
        {"ff", "%x", 1, "255"},
        {"-12", "%d", 1, "-12"},
        {"0x1A", "%i", 1, "26"},
        {"017", "%i", 1, "15"},
        {"hello", "%3c%n", 1, "hel|3"},
        {"xyz", "%[a-c]", 0, "-"},
        {"", "%d", -1, "-"},
        {"", "", 0, ""},
        {"1.5e2", "%f", 1, "150"},

        // White space is tab, space and line feed only, on both sides.
        {"\t\n 7", "%d", 1, "7"},
        {" 5", "%c", 1, " "},
        {"5 \t\n6", "%d\n%d", 2, "5|6"},
        {"   ", " %d", -1, "-"},
        {"  ", " ", 0, ""},
        {"5 ", "%d %d", 1, "5|-"},
        {"ab\rcd", "%s", 1, "ab"},

        // Literals, '%%' and letters that are no conversion.
        {"5%", "%d%%", 1, "5"},
        {"x", "%%", 0, ""},
        {"", "a%d", -1, "-"},
        {"b", "a%d", 0, "-"},
        {"a", "ab", -1, ""},
        {"q5", "%q%d", 1, "5"},
        {"5", "%5", 0, ""},
        {"x", "%", 0, ""},

        // Suppression, widths, sizes.
        {"1 2", "%*d %d", 1, "2"},
        {"abcdefg", "%5s%s", 2, "abcde|fg"},
        {"12345", "%2d%d", 2, "12|345"},
        {"70000", "%hd", 1, "4464"},
        // A long has 32 bits on the target, where this wraps as %d does.
        {"-9000000000", "%ld", 1, sizeof(long) == 8 ? "-9000000000" : "-410065408"},
        {"-2.5", "%lf", 1, "-2.5"},
        {"99999999999", "%d", 1, "1215752191"}, // wraps, no overflow trap
        {"-1", "%u", 1, "-1"},

        // Integer bases and signs.
        {"178", "%o", 1, "15"},
        {"+Ff", "%x", 1, "255"},
        {"zz", "%X", 0, "-"},
        {"+", "%d", 0, "-"},
        {"-5", "%1d", 0, "-"},
        {"0", "%i", 1, "0"},
        {"017", "%1i", 1, "0"},
        {"017", "%2i", 1, "1"},
        {"0x", "%i", 1, "0"},
        {"0xg1", "%i%s", 2, "0|g1"},
        {"-0x1A", "%i%n", 1, "0|2"},

        // Sets.
        {"ab c,de", "%[^,],%s", 2, "ab c|de"},
        {"]a]b", "%[]a]", 1, "]a]"},
        {"ab]c", "%[^]]", 1, "ab"},
        {"a-b", "%[a-]", 1, "a-"},
        {"5Z]", "%[0-]]", 1, "5Z"}, // ']' closes the range, is not in it, and the set goes on
        {"abba!", "%[ab", 1, "abba"},
        {"abc", "%2[a-z]", 1, "ab"},
        {"", "%[a]", -1, "-"},

        // Characters.
        {"ab", "%3c", -1, "-"},
        {"1 ab", "%d %3c", 1, "1|-"},
        {"1 ab", "%d%3c", 2, "1| ab"},

        // Floating point.
        {"1ex", "%f", 0, "-"},
        {"1e", "%f", -1, "-"},
        {"1e+", "%f", -1, "-"},
        {"1.", "%f", -1, "-"},
        {".", "%f", -1, "-"},
        {".5", "%f", 1, "0.5"},
        {"-.5x", "%f", 1, "-0.5"},
        {"1e-2", "%lf", 1, "0.01"},
        {"2E3", "%G", 1, "2000"},
        {"+", "%f", 0, "-"},
        {"1e999999999", "%e", 1, "inf"}, // stops multiplying once infinite
        {"1e-999999999", "%lf", 1, "0"}, // and dividing once zero
        {"1e99999999999999999999999", "%lf", 1, "inf"},
        {"0e999999999", "%lf", 1, "0"},

        // The scan stops where the input ends after a conversion.
        {"5", "%d;%d", 1, "5|-"},
        {"5", "%d%n", 1, "5|-"},
        {"12", "%*d%d", 0, "-"},
        {"abc", "abc%n", 0, "3"},
    };
    for (const Row& row : rows)
        expectRow(row);
}

// Where the scanner and the C library disagree by design; each row also checks that glibc
// really answers otherwise, so the table names true differences.
TEST(QmrVsscanf, DiffersFromTheCLibraryOnPurpose) {
    const Row rows[] = {
        {"abc", "%[a-c]", 1, "ab"}, // a range leaves out its upper end
        {"5Z]", "%[0-]]", 1, "5Z"}, // and ']' may close it
        {"-ff", "%x", 0, "-"},      // no sign but '+' outside base 10
        {"-7", "%o", 0, "-"},
        {"09", "%i", 1, "9"},     // '0' before a non-octal digit: decimal
        {"-017", "%i", 1, "-17"}, // a sign rules out the base prefix
        {"-0x1A", "%i", 1, "0"},
        {"1e", "%f", -1, "-"},   // input ending in an exponent stores nothing
        {"1.", "%f", -1, "-"},   // nor ending right after the point
        {"1ex", "%f", 0, "-"},   // an exponent letter needs its digits
        {"1e5", "%2f", 0, "-"},  // within the width
        {"5", "%d%n", 1, "5|-"}, // input used up: the rest of the format is skipped
        {"12", "%*d%d", 0, "-"},
        {"ab", "%3c", -1, "-"},        // %c wants all its characters
        {"\r5", "%d", 0, "-"},         // carriage return is no white space
        {"ab\vcd", "%s", 1, "ab\vcd"}, // nor is vertical tab
        {" %5", "%%%d", 0, "-"},       // '%%' does not skip white space
        {"", "%n %n", -1, "0|-"},      // white space at the end wants more than a %n
    };
    for (const Row& row : rows) {
        expectRow(row);
        Slots libc;
        int libcResult = scanLibc(row.input, row.format, libc);
        EXPECT_TRUE(libcResult != row.result || render(row.format, libc) != row.stored)
            << row << ": glibc agrees";
    }
}

namespace {

// Inputs and formats from the subset where both scanners must agree: white space is tab, space
// and line feed; sets have no ranges; numbers are well formed (no "1." or "1e", no '0' before a
// non-octal digit under %i); every field is followed by a separator that ends it, and the input
// ends in a character no field wants, so no conversion stops exactly at the end of the input.
//
// A width that cuts a field hands the rest to the next conversion, and every later field moves
// on by one conversion too. So each case keeps to one family: in the shifting family widths may
// cut, and nothing is generated that another conversion would read differently (no '-', no
// floating point, no "0x"); in the others every field meets its own conversion whole, and either
// "0x" prefixes or floating point (which glibc would read as a hexadecimal float) appear.
//
// Changes stay inside the subset: they replace a separator after a number or a %c field, or the
// first character of a field, by a letter that is no hex digit and starts no "inf" or "nan",
// or by a punctuation mark.
class CommonSubset {
public:
    explicit CommonSubset(uint32_t seed) : m_rng(seed) {}

    void next(std::string& format, std::string& input);

private:
    enum class Family { Shifting, HexPrefixes, FloatingPoint };
    enum class Field { Number, Word, Set, Chars, Count };

    void attempt(std::string& format, std::string& input);
    Field conversion(std::string& format, std::string& field);

    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    char pick(const char* from) { return from[below(std::strlen(from))]; }
    std::string letter(const char* from) { return std::string(1, pick(from)); }
    std::string digits(const char* from, size_t min, size_t max) {
        std::string text;
        for (size_t n = min + below(max - min + 1); n; --n)
            text += pick(from);
        return text;
    }
    std::string decimal(size_t maxDigits) {
        if (chance(0.1))
            return "0";
        return letter("123456789") + digits("0123456789", 0, maxDigits - 1);
    }
    std::string sign(double p, bool plusOnly = false) {
        if (!chance(p))
            return "";
        return plusOnly || m_family == Family::Shifting ? "+" : letter("+-");
    }
    // Only the shifting family cuts fields.
    std::string width(const std::string& field) {
        if (!chance(0.3))
            return "";
        return std::to_string(m_family == Family::Shifting ? 1 + below(6)
                                                           : field.size() + below(3));
    }

    std::mt19937 m_rng;
    Family m_family = Family::Shifting;
    static constexpr const char* kMutations = "ghjkmpqrstuvwyz;:,#@!&";
    static constexpr const char* kSeparators = ",;:#@!&";
    static constexpr const char* kSpace = " \t\n";
    static constexpr const char* kHexDigits = "0123456789abcdefABCDEF";
};

CommonSubset::Field CommonSubset::conversion(std::string& format, std::string& field) {
    std::string head = chance(0.2) ? "%*" : "%";
    switch (below(8)) {
    case 0: { // %d %u
        std::string size = letter("hl ");
        // glibc reads every size through a long and saturates past it, where the scanner
        // wraps: keep numbers below 2^63 (2^31 where long has 32 bits, as on the target) in
        // any base they may be read in; a shifted field may be read in base 16.
        const bool shifted = m_family == Family::Shifting;
        const int longDigits = sizeof(long) == 8 ? (shifted ? 15 : 18) : (shifted ? 7 : 9);
        field = sign(0.4) + decimal(size == "l" ? longDigits : std::min(9, longDigits));
        format += head + width(field) + (size == " " ? "" : size) + letter("du");
        return Field::Number;
    }
    case 1: // %i in its three bases
        if (m_family == Family::HexPrefixes && chance(0.4))
            field = "0" + letter("xX") + digits(kHexDigits, 1, 7);
        else if (chance(0.4))
            field = "0" + digits("01234567", 0, 9);
        else
            field = sign(0.3) + decimal(9);
        format += head + width(field) + "i";
        return Field::Number;
    case 2: { // %o %x %X
        std::string conversion = letter("oxX");
        field = sign(0.2, true) +
                (conversion == "o" ? digits("01234567", 1, 10) : digits(kHexDigits, 1, 7));
        format += head + width(field) + (chance(0.2) ? "h" : "") + conversion;
        return Field::Number;
    }
    case 3: { // floating point, never cut
        if (m_family != Family::FloatingPoint)
            return conversion(format, field);
        std::string whole = chance(0.2) ? "" : decimal(6);
        std::string fraction = whole.empty() || chance(0.5) ? "." + digits("0123456789", 1, 6) : "";
        std::string exponent =
            chance(0.4) ? letter("eE") + sign(0.5) + digits("0123456789", 1, 2) : "";
        field = sign(0.3) + whole + fraction + exponent;
        format += head + (chance(0.5) ? "l" : "") + letter("efgEG");
        return Field::Number;
    }
    case 4: // %s
        field = digits("abcdfghjklmopqrstuvwyzABCD_.,", 1, 10);
        format += head + width(field) + "s";
        return Field::Word;
    case 5: // %[...] and %[^...] without ranges
        if (chance(0.5)) {
            std::string set = digits("abcdgh0123", 3, 8);
            field = set.substr(0, 1) + digits(set.c_str(), 0, 7);
            format += head + width(field) + "[" + set + "]";
        } else {
            // The separators, white space and the final '~' are outside every inverted field.
            field = digits("pqrstuvw", 1, 8);
            format +=
                head + width(field) + "[^" + kSeparators + "~ \t\n" + digits("abcdgh", 0, 3) + "]";
        }
        return Field::Set;
    case 6: { // %c: anything printable but what starts a sign or a prefix elsewhere
        static const char* const kPrintable =
            "!\"#$%&'()*+,./"
            "123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWYZ[\\]^_`abcdefghijklmnopqrstuvwyz{|}~";
        size_t count = 1 + below(4);
        // A white space separator in front of the field would skip a leading space.
        field = letter(kPrintable);
        for (size_t i = 1; i < count; ++i)
            field += chance(0.2) ? ' ' : pick(kPrintable);
        format += head + (count > 1 || chance(0.5) ? std::to_string(count) : "") + "c";
        return Field::Chars;
    }
    default:
        field.clear();
        format += "%n";
        return Field::Count;
    }
}

void CommonSubset::next(std::string& format, std::string& input) {
    // Shifted fields may meet any conversion, so no "08" or "09" may appear anywhere: under %i
    // glibc reads the '0' alone.
    do
        attempt(format, input);
    while (input.find("08") != std::string::npos || input.find("09") != std::string::npos);
}

void CommonSubset::attempt(std::string& format, std::string& input) {
    format.clear();
    input.clear();
    m_family = static_cast<Family>(below(3));
    // A few inputs that end at once, or that hold white space only.
    bool shortInput = chance(0.05);

    size_t conversions = 1 + below(5);
    std::vector<size_t> changeable;
    Field first = Field::Count;
    for (size_t i = 0; i < conversions; ++i) {
        std::string field;
        Field kind = conversion(format, field);
        if (!i)
            first = kind;
        if (!field.empty() && kind != Field::Count)
            changeable.push_back(input.size());
        input += field;
        if (i + 1 == conversions)
            break;
        if (kind == Field::Number || kind == Field::Chars)
            changeable.push_back(input.size());
        // A word runs on over punctuation: only white space ends it.
        if (kind != Field::Word && chance(0.5)) {
            char separator = pick(kSeparators);
            format += separator;
            input += separator;
        } else {
            format += pick(kSpace);
            input += digits(kSpace, 1, 3);
        }
    }
    if (!changeable.empty() && chance(0.3))
        input[changeable[below(changeable.size())]] = pick(kMutations);
    input += '~';
    // %c takes a short input only in part, which glibc stores and the scanner does not; and
    // white space at the end of the input asks for more when only %n follows, where glibc
    // stores the count.
    if (shortInput && format.find("%n") == std::string::npos)
        input = first == Field::Chars || chance(0.5) ? "" : digits(kSpace, 1, 3);
}

bool sameValue(const Value& a, const Value& b) {
    if (a.stored != b.stored)
        return false;
    if (!a.stored || !a.floating)
        return a.text == b.text;
    // The scanner builds numbers digit by digit; glibc rounds once. Both round to the stored
    // precision, so they may differ in the last bits.
    if (std::isinf(a.number) || std::isinf(b.number) || a.number == 0 || b.number == 0)
        return a.number == b.number;
    return std::fabs(a.number - b.number) <= 1e-6 * std::fabs(b.number);
}

} // namespace

TEST(QmrVsscanf, AgreesWithGlibcOnTheCommonSubset) {
    CommonSubset generator(20261216);
    std::string format;
    std::string input;
    int assignedSome = 0;
#ifdef VELMORA_EMULATED
    // Under emulation a case costs some 300 microseconds; a few thousand still meet every
    // family and conversion many times over, and the host build runs the full count.
    constexpr int kCases = 5000;
#else
    constexpr int kCases = 100000;
#endif
    for (int i = 0; i < kCases; ++i) {
        generator.next(format, input);
        Slots ours;
        Slots theirs;
        int ourResult = scanQmr(input, format, ours);
        int theirResult = scanLibc(input, format, theirs);
        std::vector<Value> ourValues = values(format, ours);
        std::vector<Value> theirValues = values(format, theirs);
        bool same = ourResult == theirResult;
        for (size_t v = 0; same && v < ourValues.size(); ++v)
            same = sameValue(ourValues[v], theirValues[v]);
        ASSERT_TRUE(same) << "format \"" << format << "\" input \"" << input << "\": ours "
                          << ourResult << " [" << render(format, ours) << "], glibc " << theirResult
                          << " [" << render(format, theirs) << "]";
        assignedSome += ourResult > 0;
    }
    // The generator must reach the conversions, not only fail at the first field.
    EXPECT_GT(assignedSome, kCases / 2);
}

TEST(QmrVsscanf, NullTextsFail) {
    EXPECT_EQ(qmrScan(nullptr, "%d"), -1);
    EXPECT_EQ(qmrScan("1", nullptr), -1);
}
