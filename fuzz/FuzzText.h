#pragma once
// Fuzz bytes turned into the engine's text, and text back into units a model can compare.
#include "FuzzBytes.h"

#include "core/platform/text/String.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The bytes as UTF-8, or one unit per byte where they are no UTF-8.
inline Tessaron::String textOf(const char* bytes, size_t length) {
    Tessaron::String text = Tessaron::String::fromUTF8(bytes, length);
    return text.isNull() ? Tessaron::String(bytes, static_cast<unsigned>(length)) : text;
}

// UTF-16 units, two bytes each, low byte first; an odd last byte is left out.
inline std::u16string unitsOf(const uint8_t* data, size_t size) {
    std::u16string units;
    units.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    return units;
}

inline std::u16string unitsOf(const Tessaron::String& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.characters()), text.length());
}

// The units as a (never null) String.
inline Tessaron::String textOf(const std::u16string& units) {
    return Tessaron::String(reinterpret_cast<const Tessaron::UChar*>(units.data()),
                            static_cast<unsigned>(units.size()));
}
