/*
 * Draws each decoded image as a row of cells on a small surface, then assembles the rows into a
 * contact sheet. addRow lays out the image as if it were alone on a sheet, draws its cells and
 * hands the surface to the row store. Once all rows are added, layout gives their final places,
 * and writePNG or drawWhole copies the cells there through placeRow. Both match layout rows to
 * m_rows by index, so the layout passed in must come from layout with no other rows added or
 * missing.
 */
#include "demo/SheetWriter.h"

#include "core/graphics/GraphicsContext.h"
#include "demo/ImageRoad.h"
#include "demo/TerminalText.h"

#include <SDL/SDL.h>

namespace Demo {

namespace {

// Parts that are unknown are left out: the size when the width is zero, the frame count when it is
// zero, and the problem when there is none. A broken image can therefore have a label of just its
// name and format.
std::string imageLabel(const DecodedImage& image) {
    std::string label = image.name() + "  " + imageFormatName(image.format());
    if (image.width())
        label += "  " + sizeText(image.width(), image.height());
    if (image.frameCount())
        label += "  " + std::to_string(image.frameCount()) +
                 (image.frameCount() == 1 ? " frame" : " frames");
    if (!image.problem().empty())
        label += "  (" + image.problem() + ")";
    return label;
}

// Returns what the animation strip had to say, if anything.
std::string drawImageCells(SDL_Surface* surface, const SheetRow& row, DecodedImage& image) {
    // The checkerboards go down before the image, so that they show through its transparent parts
    // and through the half-opacity cell.
    Tessaron::GraphicsContext context(surface);
    for (const Rect* cell : {&row.actualSize, &row.scaled, &row.halfOpacity})
        fillCheckerboard(surface, *cell);
    for (const Rect& cell : row.frames)
        fillCheckerboard(surface, cell);
    image.draw(context, row.actualSize, 1, 1);
    image.draw(context, row.scaled, scaleFactorFor(image.width(), image.height()), 1);
    image.draw(context, row.halfOpacity, 1, 0.5f);
    std::string note;
    if (!row.frames.empty())
        image.drawAnimationStrip(context, row.frames, note);
    return note;
}

void copyCell(SDL_Surface* from, const Rect& source, SDL_Surface* to, const Rect& destination) {
    SDL_Rect fromRect = {static_cast<Sint16>(source.x), static_cast<Sint16>(source.y),
                         static_cast<Uint16>(source.width), static_cast<Uint16>(source.height)};
    // The zero width and height are harmless, because SDL_BlitSurface takes only the position from
    // the destination rectangle and the size from the source.
    SDL_Rect toRect = {static_cast<Sint16>(destination.x), static_cast<Sint16>(destination.y), 0,
                       0};
    SDL_BlitSurface(from, &fromRect, to, &toRect);
}

} // namespace

// The font is kept as a pointer and used when rows are placed, so it must outlive the writer.
SheetWriter::SheetWriter(const BDF_Font* font, int labelLineHeight)
    : m_font(font), m_labelLineHeight(labelLineHeight) {}

// The image's cells go on a surface of the row's own size.
std::string SheetWriter::addRow(DecodedImage& image) {
    // The row is added before anything can fail, so an image that cannot be drawn still has its
    // label on the sheet; its kept slot then stays negative.
    DrawnRow& drawn = m_rows.emplace_back();
    drawn.label = imageLabel(image);
    drawn.entry = sheetEntryFor(image);
    if (!drawn.entry.frameCount)
        return {};
    // A layout of this one entry gives cell positions on the row's own surface. They are stored in
    // drawn.cells as the source of later copies and differ from the positions in the full layout.
    SheetLayout own = layoutContactSheet({drawn.entry}, m_labelLineHeight);
    drawn.cells = own.rows.at(0);
    SDL_Surface* pixels = createSheetSurface(own);
    if (!pixels)
        return "not drawn: no room for its cells";
    std::string note = drawImageCells(pixels, drawn.cells, image);
    std::string error;
    drawn.kept = m_store.keep(pixels, error);
    // The failure is added to whatever the animation strip said, as in "strip note; not drawn:
    // reason", so that neither message is lost.
    if (drawn.kept < 0)
        note += (note.empty() ? "not drawn: " : "; not drawn: ") + error;
    return note;
}

SheetLayout SheetWriter::layout() const {
    std::vector<SheetEntry> entries;
    for (const DrawnRow& drawn : m_rows)
        entries.push_back(drawn.entry);
    return layoutContactSheet(entries, m_labelLineHeight);
}

void SheetWriter::drawHeader(SDL_Surface* sheet, const SheetLayout& layout) const {
    for (int column = ActualSizeColumn; column <= FramesColumn; ++column) {
        drawLabel(sheet, m_font, sheetColumnTitle(SheetColumn(column)), layout.columnX[column],
                  layout.headerBaseline);
    }
}

// The row, label and cells, on a part of the sheet whose first line is `top`.
void SheetWriter::placeRow(SDL_Surface* part, int top, SheetRow row, const DrawnRow& drawn) const {
    drawLabel(part, m_font, drawn.label, row.labelX, row.labelBaseline - top, row.labelWidth);
    // An image that was not drawn or not kept yields no surface here, and its row ends with the
    // label alone.
    SDL_Surface* pixels = m_store.take(drawn.kept);
    if (!pixels)
        return;
    for (Rect* cell : {&row.actualSize, &row.scaled, &row.halfOpacity})
        cell->y -= top;
    for (Rect& cell : row.frames)
        cell.y -= top;
    copyCell(pixels, drawn.cells.actualSize, part, row.actualSize);
    copyCell(pixels, drawn.cells.scaled, part, row.scaled);
    copyCell(pixels, drawn.cells.halfOpacity, part, row.halfOpacity);
    // The frame counts come from two separate layouts, so the loop stops at the shorter list.
    for (size_t index = 0; index < row.frames.size() && index < drawn.cells.frames.size(); ++index)
        copyCell(pixels, drawn.cells.frames[index], part, row.frames[index]);
    SDL_FreeSurface(pixels);
}

// A band at a time, the header's and then one for each row, each band drawn, written and freed
// before the next.
bool SheetWriter::writePNG(const SheetLayout& layout, int fd, const std::string& path,
                           std::string& error) const {
    // Each row's band starts one label line above its baseline. With a line height of 20,
    // baselines at 60 and 200 and a sheet 340 high, the tops are 0, 40, 180 and 340, which makes
    // bands of 40, 140 and 160 lines that cover the sheet without gaps.
    std::vector<int> bandTops = {0};
    for (const SheetRow& row : layout.rows)
        bandTops.push_back(row.labelBaseline - m_labelLineHeight);
    bandTops.push_back(layout.height);
    SheetPNGWriter writer;
    if (!writer.open(fd, path, layout.width, layout.height, error))
        return false;
    for (size_t band = 0; band + 1 < bandTops.size(); ++band) {
        SheetLayout part;
        part.width = layout.width;
        part.height = bandTops[band + 1] - bandTops[band];
        SDL_Surface* surface = createSheetSurface(part);
        if (!surface) {
            error = std::string("no room for a band of the sheet: ") + SDL_GetError();
            return false;
        }
        // Band 0 is the header, so band n holds row n - 1.
        if (!band)
            drawHeader(surface, layout);
        else
            placeRow(surface, bandTops[band], layout.rows[band - 1], m_rows[band - 1]);
        // The result is held back so that the surface is freed on failure too.
        bool written = writer.writeRows(surface, error);
        SDL_FreeSurface(surface);
        if (!written)
            return false;
    }
    return writer.finish(error);
}

SDL_Surface* SheetWriter::drawWhole(const SheetLayout& layout) const {
    SDL_Surface* sheet = createSheetSurface(layout);
    if (!sheet)
        return nullptr;
    drawHeader(sheet, layout);
    // With a top of 0 the rows keep the positions of the full layout.
    for (size_t index = 0; index < layout.rows.size(); ++index)
        placeRow(sheet, 0, layout.rows[index], m_rows[index]);
    return sheet;
}

} // namespace Demo
