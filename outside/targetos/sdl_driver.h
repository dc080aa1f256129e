#ifndef VELMORA_TARGETOS_SDL_DRIVER_H
#define VELMORA_TARGETOS_SDL_DRIVER_H
// Stand-in: the SDL 1.2 core's records a driver sees (video device, bootstrap, cursor).
/* A driver fills the video device record; the core finds the driver through the bootstrap
 * record.
 *
 * The public types (SDL_Surface, SDL_PixelFormat, SDL_Rect, SDL_VideoInfo, SDL_GrabMode,
 * SDL_AudioSpec, ...) and the error functions come from the public SDL headers. The drivers
 * plug into this stand-in of the core, not into a real SDL library: a program that uses them
 * links `targetos` and must not link libSDL, whose core would bring its own device record.
 *
 * The audio half of the port provides SDL's public audio entry points itself (SDL_OpenAudio,
 * ...): it needs nothing of the core beyond SDL_SetError and the port's SDL_printf. */

#include <SDL/SDL_error.h>
#include <SDL/SDL_mouse.h>
#include <SDL/SDL_video.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SDL_VideoDevice SDL_VideoDevice;

/* The driver's own state; each driver defines this struct. */
struct SDL_PrivateVideoData;

/* WMcursor (declared by <SDL/SDL_mouse.h>) stays incomplete: a driver hands out its window
 * system's cursor handle converted to a WMcursor pointer and converts it back. */

/* The video device record. The core allocates nothing here: the driver's creation function
 * allocates and zeroes the record, fills the operations it supports and leaves the rest null.
 * Operations in the record's order; the device pointer comes first in each. */
struct SDL_VideoDevice {
    int (*VideoInit)(SDL_VideoDevice* device, SDL_PixelFormat* format);
    SDL_Rect** (*ListModes)(SDL_VideoDevice* device, SDL_PixelFormat* format, Uint32 flags);
    SDL_Surface* (*SetVideoMode)(SDL_VideoDevice* device, SDL_Surface* current, int width,
                                 int height, int bpp, Uint32 flags);
    int (*SetColors)(SDL_VideoDevice* device, int first, int count, SDL_Color* colours);
    void (*UpdateRects)(SDL_VideoDevice* device, int count, SDL_Rect* rects);
    void (*VideoQuit)(SDL_VideoDevice* device);

    int (*AllocHWSurface)(SDL_VideoDevice* device, SDL_Surface* surface);
    int (*LockHWSurface)(SDL_VideoDevice* device, SDL_Surface* surface);
    void (*UnlockHWSurface)(SDL_VideoDevice* device, SDL_Surface* surface);
    int (*FlipHWSurface)(SDL_VideoDevice* device, SDL_Surface* surface);
    void (*FreeHWSurface)(SDL_VideoDevice* device, SDL_Surface* surface);

    void (*SetCaption)(SDL_VideoDevice* device, const char* title, const char* icon);

    void (*FreeWMCursor)(SDL_VideoDevice* device, WMcursor* cursor);
    WMcursor* (*CreateWMCursor)(SDL_VideoDevice* device, Uint8* data, Uint8* mask, int width,
                                int height, int hot_x, int hot_y);
    int (*ShowWMCursor)(SDL_VideoDevice* device, WMcursor* cursor);
    void (*CheckMouseMode)(SDL_VideoDevice* device);

    void (*InitOSKeymap)(SDL_VideoDevice* device);
    void (*PumpEvents)(SDL_VideoDevice* device);

    /* What the core tells the program about the display; VideoInit fills it. */
    SDL_VideoInfo info;
    /* SDL_GRAB_ON while the program grabs mouse and keyboard input. */
    SDL_GrabMode input_grab;

    struct SDL_PrivateVideoData* hidden;
    /* Deletes the device; the core calls it last. */
    void (*DeleteDevice)(SDL_VideoDevice* device);
};

/* How the core finds a driver: its name, a description, whether it can run here (non-zero)
 * and the function that creates its device (the index is that of the display). */
typedef struct VideoBootStrap {
    const char* name;
    const char* desc;
    int (*available)(void);
    SDL_VideoDevice* (*create)(int devindex);
} VideoBootStrap;

#ifdef __cplusplus
}
#endif

#endif
