#pragma once
// Numbers, sizes and column widths as the demo's messages and tables show them.

#include <cstdint>
#include <string>

namespace Demo {

// 536870911 as "536,870,911".
std::string groupedNumber(uint64_t);

// Bytes as a message shows them: "701 MB", below a megabyte "40 KB", below a kilobyte
// "400 bytes" (decimal units). What is needed is rounded up and what is allowed down, so that
// neither reads as less, or more, than it is.
enum class Rounding { Up, Down };
std::string byteSize(uint64_t bytes, Rounding);

// A picture's size as "640x480".
std::string sizeText(int width, int height);

// Terminal columns of UTF-8 text: wide East Asian characters take two, combining marks none.
size_t displayWidth(const std::string& utf8);
// The text followed by spaces up to the width in columns.
std::string padded(const std::string& utf8, size_t width);

} // namespace Demo
