#pragma once
// Shared by the JPEG tests: the JPEG corpus with its djpeg oracles, and a walk over a file's
// marker segments and scans so that tests can cut, patch and repeat them.

#include "PNGTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace JPEGTest {

using PNGTest::Bytes;
using PNGTest::PixelImage;

struct JPEGCorpusFile {
    std::filesystem::path path;
    // djpeg's pixels of the file (djpeg -dct int -rgb); empty when djpeg cannot decode it.
    std::filesystem::path oracle;
};

// The files of the JPEG corpus (Go's testdata and the cjpeg/jpegtran variants); fails the test
// when the corpus has not been fetched.
inline std::vector<JPEGCorpusFile> corpus() {
    std::vector<JPEGCorpusFile> files;
    for (const char* folder : {"go", "generated"}) {
        std::filesystem::path dir = std::filesystem::path(VELMORA_CORPORA_DIR) / "jpeg" / folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const auto& path = entry.path();
            if (path.extension() != ".jpeg" && path.extension() != ".jpg")
                continue;
            std::filesystem::path oracle = path;
            oracle.replace_extension(".ppm");
            files.push_back({path, std::filesystem::exists(oracle) ? oracle : ""});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const JPEGCorpusFile& a, const JPEGCorpusFile& b) { return a.path < b.path; });
    if (files.empty())
        ADD_FAILURE() << "JPEG corpus missing: no files in " VELMORA_CORPORA_DIR "/jpeg"
                      << " (run scripts/fetch-corpora " VELMORA_CORPORA_DIR
                         ", which needs libjpeg-turbo-progs and apt-get download)";
    return files;
}

// One corpus file by name ("go/video-001.jpeg"); empty bytes (and a failure) when missing.
inline Bytes corpusFile(const std::string& name) {
    std::filesystem::path path = std::filesystem::path(VELMORA_CORPORA_DIR) / "jpeg" / name;
    Bytes bytes = PNGTest::readFile(path);
    if (bytes.empty())
        ADD_FAILURE() << "JPEG corpus file missing: " << path
                      << " (run scripts/fetch-corpora " VELMORA_CORPORA_DIR ")";
    return bytes;
}

// A binary PPM (P6, maxval 255) as opaque 0xAARRGGBB pixels.
inline bool readPPM(const std::filesystem::path& path, PixelImage& image) {
    Bytes bytes = PNGTest::readFile(path);
    int width = 0, height = 0, maxval = 0, headerLength = 0;
    std::string text(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
    if (std::sscanf(text.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &headerLength) != 3 ||
        maxval != 255)
        return false;
    size_t start = size_t(headerLength) + 1; // one whitespace byte after maxval
    if (bytes.size() < start + size_t(width) * height * 3)
        return false;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = &bytes[start + i * 3];
        image.pixels[i] = 0xFF000000u | uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    }
    return true;
}

// One piece of a JPEG file: a marker with its segment, or a scan's entropy-coded data (marker
// 0, which includes the restart markers within it).
struct Segment {
    uint8_t marker;
    size_t begin;
    size_t end;
};

// The file's pieces in order, from SOI to EOI or the end of the bytes.
inline std::vector<Segment> segments(const Bytes& jpeg) {
    std::vector<Segment> result;
    size_t at = 0;
    while (at + 1 < jpeg.size()) {
        if (jpeg[at] != 0xFF) { // entropy-coded data up to the next marker that is no restart
            size_t end = at;
            while (end + 1 < jpeg.size() &&
                   !(jpeg[end] == 0xFF && jpeg[end + 1] && (jpeg[end + 1] & 0xF8) != 0xD0))
                ++end;
            if (end + 1 >= jpeg.size())
                end = jpeg.size();
            result.push_back({0, at, end});
            at = end;
            continue;
        }
        uint8_t marker = jpeg[at + 1];
        size_t end = at + 2;
        if (marker != 0xD8 && marker != 0xD9 && at + 3 < jpeg.size())
            end += size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        result.push_back({marker, at, std::min(end, jpeg.size())});
        at = end;
    }
    return result;
}

// The first piece with the marker.
inline std::optional<Segment> findSegment(const Bytes& jpeg, uint8_t marker) {
    for (const Segment& piece : segments(jpeg))
        if (piece.marker == marker)
            return piece;
    return std::nullopt;
}

// A marker segment with the given payload.
inline Bytes markerSegment(uint8_t marker, const Bytes& payload) {
    size_t length = payload.size() + 2;
    Bytes out = {0xFF, marker, uint8_t(length >> 8), uint8_t(length)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

} // namespace JPEGTest
