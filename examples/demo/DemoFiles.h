#pragma once
// The files the demo is given, sorted onto a road before they are read: images are told by
// their first bytes, texts and cookie transcripts (.cookies) by their name, since text has no
// signature to go by, and the size comes from the file system. A file named as a text is an
// image only when its signature is a strong one: text can start "BM", "GIF8" or "#define". Only a
// file a road takes is read whole, and a text or transcript only up to its limit.

#include "graphics/image/ImageSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Demo {

// Texts and transcripts are decoded whole, several times their size in memory: larger ones are
// refused for their size.
inline constexpr uint64_t cMaxTextBytes = 16 << 20;
inline constexpr uint64_t cMaxTranscriptBytes = 1 << 20;
// A common network segment: the roads hand a file's bytes to the engine in chunks this size,
// which split characters and declarations as real deliveries do.
inline constexpr size_t cChunkSize = 1460;
// The first bytes read to tell an image's format; an X bitmap's leading comment must end within
// them.
inline constexpr size_t cSniffBytes = 4096;

enum class Road { Image, Text, Cookies, Skipped };

struct DemoFile {
    std::string path;
    std::string name;  // the last path component, used for labels and output names
    uint64_t size = 0; // in bytes, as the file system gave it before reading
    std::vector<char> bytes;
    Road road = Road::Skipped;
    Tessaron::ImageFormat format = Tessaron::ImageFormat::Unknown;
    const char* mimeType = nullptr; // texts: the type a server would have sent
    std::string skipReason;         // skipped files: why
};

// A path to carry, or one left out with the reason.
struct DemoPath {
    std::string path;
    std::string skipReason;    // empty: load it
    bool insideOutput = false; // refused for lying in the demo's output folder: fails the run
};

// The last component of a path.
std::string baseName(const std::string& path);

// Folders stand for the entries in them, in name order: regular files (and links to them) to
// load; dotfiles, folders inside, links to nothing or in a loop and other kinds of entry listed
// as skipped with the reason, and an empty folder as one skipped entry. Other paths stay as
// given, a folder that cannot be listed too (loadDemoFile says why).
std::vector<DemoPath> expandPaths(const std::vector<std::string>& paths);

// Picks the file's road from its name, its first bytes and its size, and reads it whole only
// when the road takes it. Only regular files are opened: a named pipe, device or socket would
// block or never end, so it is put on the skipped road with the reason, as are empty files and
// texts or transcripts past their limit, and images whose bytes, held twice while they decode,
// pass `imageBudgetBytes`. False, with the reason in `error`, when the file cannot be read
// (which is not the file's own fault, so the run fails): a link to nothing or in a loop, a
// folder that cannot be listed, a read that fails.
bool loadDemoFile(const std::string& path, uint64_t imageBudgetBytes, DemoFile&,
                  std::string& error);

// Where an X bitmap's "#define" starts in bytes that begin with white space and C comments, as
// X bitmaps written by hand often do; npos when the bytes are not such a bitmap. The decoder
// reads from the "#define" on, so that is where the demo hands it the file.
size_t xbmDefineOffset(const char* bytes, size_t size);

// The size an X bitmap declares in its first two lines, "#define NAME_width N" and
// "#define NAME_height N" (N a positive number in C notation, as the decoder reads it), in bytes
// that start at its first "#define". False when they do not start so.
bool xbmDeclaredSize(const char* bytes, size_t size, uint64_t& width, uint64_t& height);

// The unsigned little-endian number of `length` (at most 4) bytes at `at`.
uint32_t littleEndianAt(const char* bytes, size_t at, int length);

// Whether the first bytes of a file of `fileSize` bytes, found to be of the format by the first
// bytes alone, carry a signature no text starts with by chance: PNG's eight bytes, GIF87a or
// GIF89a, JPEG's FF D8 FF, a BMP header of a size the decoder reads and whose pixels start past
// it and within the file, an icon directory of at least one entry whose images lie past it and
// within the file, or an X bitmap's "#define NAME_width N" and "#define NAME_height N".
bool hasStrongImageSignature(Tessaron::ImageFormat, const char* head, size_t headSize,
                             uint64_t fileSize);

// The MIME type for a text file name, or null when the name is not of a text kind the demo
// decodes.
const char* textMimeTypeForName(const std::string& name);
// The text kinds, as ".txt, .text, ...", for --help and skip reasons.
std::string textKindList();

// The skip reason of a file of no kind the demo carries.
std::string unknownKindReason();

const char* imageFormatName(Tessaron::ImageFormat);

} // namespace Demo
