#pragma once
// The files the demo is given: read whole, then sorted onto a road by what they hold. Images
// are told by their first bytes, texts and cookie transcripts (.cookies) by their name, since
// text has no signature to go by.

#include "graphics/image/ImageSource.h"

#include <string>
#include <vector>

namespace Demo {

enum class Road { Image, Text, Cookies, Skipped };

struct DemoFile {
    std::string path;
    std::string name; // the last path component, used for labels and output names
    std::vector<char> bytes;
    Road road = Road::Skipped;
    Tessaron::ImageFormat format = Tessaron::ImageFormat::Unknown;
    const char* mimeType = nullptr; // texts: the type a server would have sent
    std::string skipReason;         // skipped files: why
};

// Directories stand for the regular files in them, in name order; other paths stay as given.
std::vector<std::string> expandPaths(const std::vector<std::string>& paths);

// Reads the file and picks its road. False, with the reason in `error`, when the file cannot
// be read (which is not the file's own fault, so the run fails).
bool loadDemoFile(const std::string& path, DemoFile&, std::string& error);

// The MIME type for a text file name, or null when the name is not of a text kind the demo
// decodes.
const char* textMimeTypeForName(const std::string& name);

const char* imageFormatName(Tessaron::ImageFormat);

} // namespace Demo
