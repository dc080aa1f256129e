#pragma once
// The Japanese vote: byte statistics that tell ISO-2022-JP, EUC-JP and Shift_JIS apart, used by
// the text resource decoder while its encoding is a Japanese one.

#include <array>

namespace Tessaron {

class KanjiCode {
public:
    enum Type { ASCII = 0, JIS = 1, EUC = 2, SJIS = 3 };

    // ASCII when the bytes give no decision, else the encoding they look like.
    static Type judge(const char* bytes, int length);

    // One entry per byte value: 1 for the Shift_JIS lead bytes 0x81-0x9F and 0xE0-0xFC, 2 for
    // 0xA1-0xDF, 0 otherwise. The vote reads bit 0 only.
    static constexpr std::array<unsigned char, 256> sjisMap = [] {
        std::array<unsigned char, 256> map{};
        for (int b = 0x81; b <= 0x9F; ++b)
            map[b] = 1;
        for (int b = 0xE0; b <= 0xFC; ++b)
            map[b] = 1;
        for (int b = 0xA1; b <= 0xDF; ++b)
            map[b] = 2;
        return map;
    }();
};

} // namespace Tessaron
