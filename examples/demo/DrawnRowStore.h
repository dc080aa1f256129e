#pragma once
// Rows of the contact sheet drawn as each image is decoded wait here, in an unlinked temporary
// file, until the sheet is put together: what an image leaves in memory once it is freed is its
// label and its place in the layout, however many images a run is given.

#include <cstdio>
#include <string>
#include <vector>

struct SDL_Surface;

namespace Demo {

class DrawnRowStore {
public:
    DrawnRowStore() = default;
    ~DrawnRowStore();
    DrawnRowStore(const DrawnRowStore&) = delete;
    DrawnRowStore& operator=(const DrawnRowStore&) = delete;

    // Writes the surface's pixels to the file and frees the surface. The slot to take them
    // back from, or -1 with the reason in `error` when they could not be kept.
    long keep(SDL_Surface*, std::string& error);
    // A new surface with the pixels kept in the slot (the caller frees it); null when they
    // cannot be read back.
    SDL_Surface* take(long slot) const;

private:
    struct Kept {
        long offset = 0;
        int width = 0;
        int height = 0;
    };
    FILE* m_file = nullptr;
    long m_end = 0;
    std::vector<Kept> m_kept;
};

} // namespace Demo
