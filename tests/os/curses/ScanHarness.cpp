/*
 * Runs one input and format through qmrScan or std::sscanf into raw byte slots, then decodes the
 * bytes into text that can be compared. The format is parsed again here: assignedItems yields one
 * item per storing conversion, values pairs item i with slot i and decodes it by kind, and render
 * joins the texts. Slots start out filled with kUntouched, which is how a slot the scan never
 * wrote is recognised. The scan functions do not refill them, so each scan needs a fresh Slots,
 * read back with the same format.
 */
#include "ScanHarness.h"

#include "curses/qmrutil.h"
#include "tests/support/QmrScan.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace ScanHarness {

namespace {

// All eight slots are passed whatever the format says; sscanf ignores surplus arguments, but a
// format must not store more than eight items.
template <typename Scan> int scanInto(Scan scan, Slots& s) {
    auto* b = s.bytes;
    return scan(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
}

// One changed byte is enough to count as stored, so a short that fills two of the 64 bytes is
// noticed.
bool untouched(const unsigned char* slot) {
    for (size_t i = 0; i < kSlotBytes; ++i) {
        if (slot[i] != kUntouched)
            return false;
    }
    return true;
}

template <typename T> T load(const unsigned char* slot) {
    T value;
    // Copying avoids reading the byte array through a pointer to another type.
    std::memcpy(&value, slot, sizeof value);
    return value;
}

} // namespace

Slots::Slots() {
    std::memset(bytes, kUntouched, sizeof bytes);
}

std::vector<Item> assignedItems(const std::string& format) {
    std::vector<Item> items;
    const char* p = format.c_str();
    while (*p) {
        if (*p++ != '%')
            continue;
        // A suppressed conversion is still parsed to its end but takes no slot: "%*d %3c" yields
        // the single item {Chars, 3}.
        bool assign = *p != '*';
        if (!assign)
            ++p;
        size_t width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + size_t(*p++ - '0');
        char size = *p == 'h' || *p == 'l' ? *p++ : 0;
        char conversion = *p;
        if (!conversion)
            break;
        ++p;
        Kind kind;
        switch (conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            kind = size == 'h' ? Kind::Short : size == 'l' ? Kind::Long : Kind::Int;
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'G':
            kind = size == 'l' ? Kind::Double : Kind::Float;
            break;
        // %n reads no input, yet it stores a count and so uses up a slot.
        case 'n':
            kind = Kind::Int;
            break;
        case 'c':
            kind = Kind::Chars;
            width = width ? width : 1;
            break;
        case 's':
            kind = Kind::String;
            break;
        case '[':
            // Tables keep to sets whose end is the first ']' after the first member.
            if (*p == '^')
                ++p;
            // The first member is skipped unseen because it may itself be ']': in "%[^]a]" the set
            // is ']' and 'a', and the last ']' ends it.
            if (*p)
                ++p;
            while (*p && *p != ']')
                ++p;
            if (*p)
                ++p;
            kind = Kind::String;
            break;
        // "%%" lands here with both characters consumed, so the second cannot start a conversion.
        default:
            continue;
        }
        if (assign)
            items.push_back({kind, width});
    }
    return items;
}

int scanQmr(const std::string& input, const std::string& format, Slots& slots) {
    return scanInto([&](auto... b) { return qmrScan(input.c_str(), format.c_str(), b...); }, slots);
}

int scanLibc(const std::string& input, const std::string& format, Slots& slots) {
    return scanInto([&](auto... b) { return std::sscanf(input.c_str(), format.c_str(), b...); },
                    slots);
}

std::vector<Value> values(const std::string& format, const Slots& slots) {
    std::vector<Value> out;
    std::vector<Item> items = assignedItems(format);
    for (size_t i = 0; i < items.size() && i < kSlots; ++i) {
        const unsigned char* slot = slots.bytes[i];
        Value value;
        value.stored = !untouched(slot);
        if (value.stored) {
            switch (items[i].kind) {
            case Kind::Int:
                value.text = std::to_string(load<int>(slot));
                break;
            case Kind::Short:
                value.text = std::to_string(load<short>(slot));
                break;
            case Kind::Long:
                value.text = std::to_string(load<long>(slot));
                break;
            case Kind::Float:
            case Kind::Double: {
                value.floating = true;
                value.number =
                    items[i].kind == Kind::Float ? load<float>(slot) : load<double>(slot);
                char buffer[32];
                // The text keeps six significant digits, while number holds the value unrounded.
                std::snprintf(buffer, sizeof buffer, "%g", value.number);
                value.text = buffer;
                break;
            }
            case Kind::Chars:
                value.text.assign(reinterpret_cast<const char*>(slot), items[i].width);
                // %c stores no terminating NUL: the byte after must be untouched.
                if (items[i].width < kSlotBytes && slot[items[i].width] != kUntouched)
                    value.text += "!";
                break;
            case Kind::String:
                // The length is capped at the slot size in case no NUL was stored.
                value.text.assign(reinterpret_cast<const char*>(slot),
                                  strnlen(reinterpret_cast<const char*>(slot), kSlotBytes));
                break;
            }
        }
        out.push_back(value);
    }
    return out;
}

std::string render(const std::string& format, const Slots& slots) {
    std::string text;
    for (const Value& value : values(format, slots)) {
        if (!text.empty())
            text += '|';
        text += value.stored ? value.text : "-";
    }
    return text;
}

} // namespace ScanHarness
