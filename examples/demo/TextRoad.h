#pragma once
// The text road: a fetched resource decoded by the engine's text resource decoder, chunk by
// chunk as a network delivers it, with the charset found along the way.

#include "demo/DemoFiles.h"

#include <string>

namespace Demo {

struct DecodedText {
    std::string utf8;
    std::string charset; // the encoding's canonical name
    std::string how;     // "byte-order mark", "XML declaration", "meta", "@charset", ...
    bool sawError = false;
    double seconds = 0;
};

DecodedText decodeText(const DemoFile&);

} // namespace Demo
