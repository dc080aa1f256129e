#pragma once
// The contact sheet put together from decoded images. Each image's row is drawn on a surface of
// its own as soon as the image is decoded, so that its frames can be freed before the next image;
// the surface waits in the row store, and once every row is known the sheet takes the cells a
// band at a time. Neither every image nor the whole sheet need be in memory at once.

#include "demo/ContactSheet.h"
#include "demo/DrawnRowStore.h"

#include <string>
#include <vector>

namespace Demo {

class DecodedImage;

class SheetWriter {
public:
    // Labels are drawn in the font (none without one), lines `labelLineHeight` pixels apart.
    SheetWriter(const BDF_Font*, int labelLineHeight);
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // Whether another image gets a row: those past cMaxSheetRows are left off the sheet.
    bool hasRoom() const { return m_rows.size() < cMaxSheetRows; }
    // Draws the image's row. Returns what the animation strip had to say, or why the row could
    // not be drawn; empty when neither.
    std::string addRow(DecodedImage&);

    // The layout of the rows added so far, in order.
    SheetLayout layout() const;
    // Writes the sheet of that layout as a PNG to `fd`, open for writing, which it closes;
    // `path` names the file in messages. False, with the reason in `error`, when it cannot.
    bool writePNG(const SheetLayout&, int fd, const std::string& path, std::string& error) const;
    // The whole sheet on one surface, which only a window needs; the caller frees it. Null when
    // there is no room for it.
    SDL_Surface* drawWhole(const SheetLayout&) const;

private:
    struct DrawnRow {
        std::string label;
        SheetEntry entry;
        SheetRow cells; // where the cells are on the kept surface
        long kept = -1; // its slot in the row store; -1 for an image without a frame
    };
    void drawHeader(SDL_Surface*, const SheetLayout&) const;
    void placeRow(SDL_Surface* part, int top, SheetRow, const DrawnRow&) const;

    const BDF_Font* m_font;
    int m_labelLineHeight;
    std::vector<DrawnRow> m_rows;
    DrawnRowStore m_store;
};

} // namespace Demo
