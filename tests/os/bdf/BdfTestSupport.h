// Helpers shared by the BDF tests: fonts from memory and a recorder for drawn pixels.
#pragma once

#include "bdf/bdf.h"

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace bdftest {

// unique_ptr skips its deleter for a null pointer, so a failed open that yields null never reaches
// BDF_CloseFont.
struct FontCloser {
    void operator()(BDF_Font* font) const { BDF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<BDF_Font, FontCloser>;

// Borrows the string, which has to outlive every read made through this context.
struct MemoryInput {
    const std::string* bytes;
    size_t position = 0;
    size_t reads = 0; // calls after the end are counted too
};

inline int readMemory(void* context) {
    auto* input = static_cast<MemoryInput*>(context);
    ++input->reads;
    if (input->position >= input->bytes->size())
        return -1;
    // Going through unsigned char keeps a 0xFF byte at 255; as a plain signed char it would turn
    // into -1 and look like the end of input.
    return static_cast<unsigned char>((*input->bytes)[input->position++]);
}

// The input lives on this stack frame, so the reader may be called only until BDF_OpenFont
// returns.
inline FontPtr openFont(const std::string& bytes, int* error) {
    MemoryInput input{&bytes};
    return FontPtr(BDF_OpenFont(readMemory, &input, error));
}

using Pixels = std::set<std::pair<int, int>>;

// The set merges repeated positions while calls counts each one, so calls above pixels.size()
// means some pixel was drawn twice.
struct Recorder {
    Pixels pixels;
    unsigned colour = 0;
    int calls = 0;
};

inline void recordPixel(void* user, int x, int y, unsigned colour) {
    auto* recorder = static_cast<Recorder*>(user);
    recorder->pixels.insert({x, y});
    recorder->colour = colour;
    ++recorder->calls;
}

struct Box {
    int x0, y0, width, height;
    bool operator==(const Box&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& box) {
        return out << "{x0 " << box.x0 << ", y0 " << box.y0 << ", width " << box.width
                   << ", height " << box.height << "}";
    }
};

inline Box sizeOf(const BDF_Font* font, const char* text, bool entities = false) {
    // The -99 values make an output that the size function left unwritten stand out in a
    // comparison.
    Box box{-99, -99, -99, -99};
    (entities ? BDF_SizeEntitiesH : BDF_SizeH)(font, text, &box.x0, &box.y0, &box.width,
                                               &box.height);
    return box;
}

} // namespace bdftest
