/*
 * Parks drawn surfaces in one temporary file and hands them back by slot number. keep() appends a
 * surface's rows without their padding and notes their offset and size; take() uses that note to
 * read them into a new surface. The file is opened by the first keep(), and both methods seek
 * before they touch it, because they share its one position.
 */
#include "demo/DrawnRowStore.h"

#include <SDL/SDL.h>
#include <cerrno>
#include <cstring>

namespace Demo {

DrawnRowStore::~DrawnRowStore() {
    if (m_file)
        fclose(m_file);
}

// The surface is freed on every path, failures included, so the caller must not use it after the
// call.
long DrawnRowStore::keep(SDL_Surface* surface, std::string& error) {
    if (!m_file && !(m_file = tmpfile())) {
        error = std::string("no temporary file for the sheet's rows: ") + strerror(errno);
        SDL_FreeSurface(surface);
        return -1;
    }
    Kept kept = {m_end, surface->w, surface->h};
    size_t rowBytes = static_cast<size_t>(surface->w) * 4;
    bool locked = !SDL_LockSurface(surface);
    bool written = locked && !fseek(m_file, m_end, SEEK_SET);
    for (int y = 0; written && y < surface->h; ++y) {
        // Rows are stepped by pitch, which may be larger than width * 4, while only the pixels
        // themselves are written.
        const char* row =
            static_cast<const char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        written = fwrite(row, 1, rowBytes, m_file) == rowBytes;
    }
    if (locked)
        SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    if (!written) {
        error = std::string("cannot keep a row of the sheet: ") + strerror(errno);
        return -1;
    }
    // The end moves only after a complete write, so the next keep() writes over what a failed one
    // left. A 100 x 20 surface kept at offset 0 takes 8000 bytes, and the next starts at 8000.
    m_end += static_cast<long>(rowBytes * kept.height);
    m_kept.push_back(kept);
    return static_cast<long>(m_kept.size()) - 1;
}

SDL_Surface* DrawnRowStore::take(long slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= m_kept.size() || !m_file)
        return nullptr;
    const Kept& kept = m_kept[slot];
    // No pixel format is recorded with a slot: the bytes come back as they went in, so a kept
    // surface must have this 32-bit layout.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, kept.width, kept.height, 32,
                                                0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (!surface)
        return nullptr;
    size_t rowBytes = static_cast<size_t>(kept.width) * 4;
    bool locked = !SDL_LockSurface(surface);
    bool read = locked && !fseek(m_file, kept.offset, SEEK_SET);
    for (int y = 0; read && y < kept.height; ++y) {
        char* row = static_cast<char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        read = fread(row, 1, rowBytes, m_file) == rowBytes;
    }
    if (locked)
        SDL_UnlockSurface(surface);
    if (!read) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

} // namespace Demo
