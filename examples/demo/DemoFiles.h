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

// A path to carry, or one left out with the reason.
struct DemoPath {
    std::string path;
    std::string skipReason; // empty: load it
};

// Folders stand for the entries in them, in name order: regular files (and links to them) to
// load; dotfiles, folders inside, links to nothing and other kinds of entry listed as skipped
// with the reason, and an empty folder as one skipped entry. Other paths stay as given.
std::vector<DemoPath> expandPaths(const std::vector<std::string>& paths);

// Reads the file and picks its road. Only regular files are opened: a named pipe, device or
// socket would block or never end, so it is put on the skipped road with the reason. False,
// with the reason in `error`, when the file cannot be read (which is not the file's own fault,
// so the run fails).
bool loadDemoFile(const std::string& path, DemoFile&, std::string& error);

// The MIME type for a text file name, or null when the name is not of a text kind the demo
// decodes.
const char* textMimeTypeForName(const std::string& name);
// The text kinds, as ".txt, .text, ...", for --help and skip reasons.
std::string textKindList();

// The skip reason of a file of no kind the demo carries.
std::string unknownKindReason();

// A name as the terminal should show it: control characters and bytes that are not UTF-8
// become "?", so that a name cannot break a table line or send escapes.
std::string displayName(const std::string&);
// Terminal columns of UTF-8 text: wide East Asian characters take two, combining marks none.
size_t displayWidth(const std::string& utf8);
// The text followed by spaces up to the width in columns.
std::string padded(const std::string& utf8, size_t width);

const char* imageFormatName(Tessaron::ImageFormat);

} // namespace Demo
