#pragma once
// Cursor: a mouse cursor over an SDL cursor. Copying a cursor is how the engine switches the
// shown one. SDL cursors are never freed: the named cursors live until the process ends.

#include "core/graphics/geometry/IntPoint.h"

#include <cstddef>

struct SDL_Cursor;

namespace Tessaron {

class Image;

class Cursor {
public:
    // Makes the cursor the shown one.
    explicit Cursor(SDL_Cursor*);
    // Shows the copied cursor unless SDL shows it already.
    Cursor(const Cursor&);
    // Copies the pointer only; nothing is shown.
    Cursor& operator=(const Cursor&);
    // Image cursors are not supported: the cursor is null.
    Cursor(Image*, const IntPoint& hotSpot);
    // A 16 x 24 two-colour cursor from an XPM array of 29 strings, made but not shown; null
    // when the array is malformed.
    Cursor(const char* const* xpm, size_t count);
    template <size_t count> explicit Cursor(const char* const (&xpm)[count]) : Cursor(xpm, count) {}
    ~Cursor();

    SDL_Cursor* impl() const { return m_impl; }

private:
    SDL_Cursor* m_impl;
};

const Cursor& pointerCursor();
const Cursor& crossCursor();
const Cursor& handCursor();
const Cursor& moveCursor();
const Cursor& iBeamCursor();
const Cursor& waitCursor();
const Cursor& helpCursor();
const Cursor& eastResizeCursor();
const Cursor& northResizeCursor();
const Cursor& northEastResizeCursor();
const Cursor& northWestResizeCursor();
const Cursor& southResizeCursor();
const Cursor& southEastResizeCursor();
const Cursor& southWestResizeCursor();
const Cursor& westResizeCursor();
const Cursor& northSouthResizeCursor();
const Cursor& eastWestResizeCursor();
const Cursor& northEastSouthWestResizeCursor();
const Cursor& northWestSouthEastResizeCursor();
const Cursor& columnResizeCursor();
const Cursor& rowResizeCursor();
const Cursor& middlePanningCursor();
const Cursor& eastPanningCursor();
const Cursor& northPanningCursor();
const Cursor& northEastPanningCursor();
const Cursor& northWestPanningCursor();
const Cursor& southPanningCursor();
const Cursor& southEastPanningCursor();
const Cursor& southWestPanningCursor();
const Cursor& westPanningCursor();
const Cursor& verticalTextCursor();
const Cursor& cellCursor();
const Cursor& contextMenuCursor();
const Cursor& noDropCursor();
const Cursor& copyCursor();
const Cursor& progressCursor();
const Cursor& aliasCursor();
const Cursor& noneCursor();
const Cursor& notAllowedCursor();
const Cursor& zoomInCursor();
const Cursor& zoomOutCursor();
const Cursor& grabCursor();
const Cursor& grabbingCursor();

} // namespace Tessaron
