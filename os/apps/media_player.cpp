// The media player's window: the application, its caption and ten widgets laid out in one
// place. Playback and event handling belong to the toolkit; nothing here reacts to a button.
#include "targetos/widgets.h"

GRect r;
GApplication* app;

namespace {

struct WidgetRow {
    GRect rect;
    GWidget* (*make)(); // constructs the widget over `r`, which holds `rect` by then
};

// Five buttons along the top, the position bar below them, the file name at the lower left and
// the volume slider standing at the right with its label beneath.
const WidgetRow kWidgets[] = {
    {{0, 0, 71, 41}, []() -> GWidget* { return new GTextButton(&r, "Play", 0); }},
    {{80, 0, 71, 41}, []() -> GWidget* { return new GTextButton(&r, "Stop", 0); }},
    {{160, 0, 71, 41}, []() -> GWidget* { return new GTextButton(&r, "Pause", 0); }},
    {{240, 0, 71, 41}, []() -> GWidget* { return new GTextButton(&r, "Open", 0); }},
    {{320, 0, 71, 41}, []() -> GWidget* { return new GTextButton(&r, "Close", 0); }},
    {{0, 100, 90, 16}, []() -> GWidget* { return new GStaticText(&r, "Currently playing:", 0); }},
    {{0, 120, 380, 22}, []() -> GWidget* { return new GInputLine(&r, nullptr); }},
    {{0, 60, 390, 21}, []() -> GWidget* { return new GScroll(&r, 0, 0, 100, 33, 4); }},
    {{410, 10, 21, 101}, []() -> GWidget* { return new GSlider(&r, 1, 0, 255, 128); }},
    {{400, 120, 40, 21}, []() -> GWidget* { return new GStaticText(&r, "Volume", 0); }},
};

} // namespace

int main() {
    r = GRect{100, 100, 455, 144};
    app = new GApplication(&r);
    app->createWindow();
    app->setCaption("DrovanOS Media Player");
    // The application takes each widget before `r` is written again.
    for (const WidgetRow& row : kWidgets) {
        r = row.rect;
        app->insert(row.make());
    }
    app->showWindow();
    app->run();
    return 0;
}
