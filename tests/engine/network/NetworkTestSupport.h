#pragma once
// Shared pieces of the network tests.

#include "tests/engine/platform/ScratchDirectory.h"
#include "zarn/Vector.h"

#include <string>

inline std::string bytesOf(const Zarn::Vector<char>& bytes) {
    return std::string(bytes.data(), bytes.size());
}
