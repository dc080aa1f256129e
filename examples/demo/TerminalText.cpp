/*
 * Formats numbers and sizes and measures text in terminal columns, so that tables line up.
 * displayWidth walks the text with nextCodePoint and padded fills up to a column from that width.
 */
#include "demo/TerminalText.h"

#include "demo/VisibleText.h"

namespace Demo {

std::string groupedNumber(uint64_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so that an inserted comma never shifts the digits still to be grouped:
    // 1234567 becomes 1234,567 and then 1,234,567.
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string byteSize(uint64_t bytes, Rounding rounding) {
    // Adds one when rounding up leaves a remainder: 1,500 bytes read 2 KB rounded up and 1 KB
    // rounded down. The unit is chosen before rounding, so 999,001 bytes rounded up read 1,000 KB.
    auto in = [&](uint64_t unit) {
        return bytes / unit + (rounding == Rounding::Up && bytes % unit != 0);
    };
    if (bytes >= 1000000)
        return groupedNumber(in(1000000)) + " MB";
    if (bytes >= 1000)
        return groupedNumber(in(1000)) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

size_t displayWidth(const std::string& utf8) {
    static const struct {
        char32_t first, last;
    } combining[] = {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
                     {0x064B, 0x065F}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x200B, 0x200F},
                     {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}},
      wide[] = {{0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},  {0x3400, 0x4DBF},
                {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},  {0xF900, 0xFAFF},
                {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},  {0x1F300, 0x1F64F},
                {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
    auto within = [](char32_t code, const auto& ranges) {
        for (const auto& range : ranges) {
            if (code >= range.first && code <= range.last)
                return true;
        }
        return false;
    };
    size_t width = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        // The result can be ignored: an invalid byte comes back as its own value, at most 0xFF,
        // which lies in neither table and counts as one column.
        nextCodePoint(utf8, i, code);
        width += within(code, combining) ? 0 : within(code, wide) ? 2 : 1;
    }
    return width;
}

std::string padded(const std::string& utf8, size_t width) {
    size_t used = displayWidth(utf8);
    // Text that is already wide enough is returned whole, never cut.
    return used >= width ? utf8 : utf8 + std::string(width - used, ' ');
}

} // namespace Demo
