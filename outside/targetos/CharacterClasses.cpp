// The C library's character-class table: the "C" locale's classes of ASCII.
#include "targetos/clib.h"

namespace {

// Classes combine as bits: 'A' is upper and hex digit, 'g' is lower only, and a tab is space,
// blank and control at once.
constexpr uint8_t classesOf(int c) {
    uint8_t classes = 0;
    if (c >= 'A' && c <= 'Z')
        classes |= DROVAN_CT_UPPER;
    if (c >= 'a' && c <= 'z')
        classes |= DROVAN_CT_LOWER;
    if (c >= '0' && c <= '9')
        classes |= DROVAN_CT_DIGIT;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
        classes |= DROVAN_CT_XDIGIT;
    // The range covers codes 9 to 13: tab, newline, vertical tab, form feed and carriage return.
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        classes |= DROVAN_CT_SPACE;
    if (c == ' ' || c == '\t')
        classes |= DROVAN_CT_BLANK;
    if (c < 32 || c == 127)
        classes |= DROVAN_CT_CNTRL;
    // Must come after the letter and digit tests, because it takes every printable character they
    // left unmarked.
    if (c > 32 && c < 127 && !(classes & (DROVAN_CT_UPPER | DROVAN_CT_LOWER | DROVAN_CT_DIGIT)))
        classes |= DROVAN_CT_PUNCT;
    return classes;
}

// Wraps the array because a function cannot return a bare one.
struct Table {
    uint8_t entries[256];
};

constexpr Table makeTable() {
    // Zeroed first, so entries 128 to 255 keep no class.
    Table table{};
    for (int c = 0; c < 128; ++c)
        table.entries[c] = classesOf(c);
    return table;
}

constexpr Table kTable = makeTable();

} // namespace

extern "C" {
// Constant-initialised: no code runs before main.
alignas(16) const uint8_t __drovan__ctype[256] = {
#define ROW(n)                                                                                     \
    kTable.entries[n], kTable.entries[n + 1], kTable.entries[n + 2], kTable.entries[n + 3],        \
        kTable.entries[n + 4], kTable.entries[n + 5], kTable.entries[n + 6], kTable.entries[n + 7]
    ROW(0),  ROW(8),  ROW(16), ROW(24), ROW(32), ROW(40),  ROW(48),  ROW(56),
    ROW(64), ROW(72), ROW(80), ROW(88), ROW(96), ROW(104), ROW(112), ROW(120),
#undef ROW
};
}
