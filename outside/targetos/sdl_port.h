#ifndef VELMORA_TARGETOS_SDL_PORT_H
#define VELMORA_TARGETOS_SDL_PORT_H
// Stand-in: the SDL port's event unit (keymap, event pump, SDL_printf), as a recorder.
/* The unit lies outside the drivers: it turns the OS's window events into SDL events and
 * prints the port's messages. On a Linux host the pump runs the hook a test installs (for
 * instance to answer a redraw request with the driver's repaint), and SDL_printf collects its
 * text for the test to read (see "targetos/Recorder.h"). */

#include "targetos/sdl_driver.h"

#ifdef __cplusplus
extern "C" {
#endif

void DrovanOS_InitOSKeymap(SDL_VideoDevice* device);
void DrovanOS_PumpEvents(SDL_VideoDevice* device);

/* The port's print function: printf's formats; returns the number of characters printed. */
int SDL_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

#ifdef __cplusplus
}
#endif

#endif
