#pragma once
// Stand-in: the template library's UTF-16 surrogate helpers, kept whole.
// UTF-16 surrogates: telling lead from trail units, joining a pair into its code point and
// splitting a supplementary code point into its pair. The tests take any unsigned 16- or 32-bit
// value: a code point past U+FFFF is never a surrogate.

#include <cstdint>

namespace Zarn {

constexpr bool isSurrogate(uint32_t c) {
    return (c & 0xFFFFF800U) == 0xD800;
}

constexpr bool isLeadSurrogate(uint32_t c) {
    return (c & 0xFFFFFC00U) == 0xD800;
}

constexpr bool isTrailSurrogate(uint32_t c) {
    return (c & 0xFFFFFC00U) == 0xDC00;
}

// The code point of a lead and a trail surrogate: (lead - 0xD800) * 0x400 + (trail - 0xDC00)
// + 0x10000, folded into one constant.
constexpr uint32_t surrogatePairToCodePoint(uint32_t lead, uint32_t trail) {
    return (lead << 10) + trail - 0x35FDC00U;
}

// The two halves of a code point from U+10000 to U+10FFFF.
constexpr uint16_t leadSurrogate(uint32_t codePoint) {
    return static_cast<uint16_t>((codePoint >> 10) + 0xD7C0);
}

constexpr uint16_t trailSurrogate(uint32_t codePoint) {
    return static_cast<uint16_t>((codePoint & 0x3FF) | 0xDC00);
}

} // namespace Zarn

using Zarn::isLeadSurrogate;
using Zarn::isSurrogate;
using Zarn::isTrailSurrogate;
using Zarn::leadSurrogate;
using Zarn::surrogatePairToCodePoint;
using Zarn::trailSurrogate;
