// Runs a scanner over eight argument slots and reads back what each conversion of the format
// stored, so that tables and the comparison with the C library share one view of the results.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ScanHarness {

constexpr size_t kSlots = 8;
constexpr size_t kSlotBytes = 64;
constexpr unsigned char kUntouched = 0x5a;

enum class Kind { Int, Short, Long, Float, Double, Chars, String };

struct Item {
    Kind kind;
    size_t width; // characters of a %c item
};

// The assigning conversions of a format, in order (the slots they fill).
std::vector<Item> assignedItems(const std::string& format);

struct Slots {
    alignas(16) unsigned char bytes[kSlots][kSlotBytes];
    Slots();
};

// What one slot holds after a scan: "-" when nothing was stored.
struct Value {
    bool stored = false;
    bool floating = false;
    double number = 0;
    std::string text; // integers in decimal, characters as they are
};

int scanQmr(const std::string& input, const std::string& format, Slots& slots);
int scanLibc(const std::string& input, const std::string& format, Slots& slots);
std::vector<Value> values(const std::string& format, const Slots& slots);

// "12|abc|-": each item's text, '|' between items.
std::string render(const std::string& format, const Slots& slots);

} // namespace ScanHarness
