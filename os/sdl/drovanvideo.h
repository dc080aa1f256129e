/* The video driver of the target OS's SDL 1.2 port. Programs draw into one 24-bit software
 * surface; the driver shows it in one skinned window, resizes that window on each later mode,
 * sets its caption, turns SDL's monochrome cursors into OS cursors and keeps the pointer in the
 * window while input is grabbed.
 *
 * The SDL core finds the driver through `drovideo_bootstrab` and reaches the rest through the
 * device record that the bootstrap's creation function fills. The port's event unit calls
 * `DrovanOS_SDL_RepaintWnd` when the OS asks for a redraw. */
#ifndef VELMORA_OS_SDL_DROVANVIDEO_H
#define VELMORA_OS_SDL_DROVANVIDEO_H

#include "targetos/sdl_driver.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The driver's private block, reached through the device record's `hidden` slot. */
struct SDL_PrivateVideoData {
    Uint8* pixel_buffer; /* width * 3 * height bytes, rows top to bottom; null before a mode */
    const char* caption; /* not owned: def_title or the program's last caption */
    int width;           /* of the current mode, in pixels */
    int height;
    Uint8** rows; /* height pointers: row i starts at pixel_buffer + i * pitch */
};

extern VideoBootStrap drovideo_bootstrab;

/* The caption of a window whose program set none. */
extern const char def_title[];

/* Redraws the window of the device that set the last mode; does nothing without one. */
void DrovanOS_SDL_RepaintWnd(void);

/* Height of the window skin (title bar) in pixels. */
int get_skinh(void);

/* Sets a mode of 24 bits per pixel on the current surface and returns it; null for any other
 * depth, a size the window cannot hold, or no memory (the previous mode then stays). */
SDL_Surface* DrovanOS_SetVideoMode(SDL_VideoDevice* device, SDL_Surface* current, int width,
                                   int height, int bpp, Uint32 flags);

/* Deletes the invisible cursor if one was made and lets go of the pixel buffer, which the
 * screen surface owns and the core frees next. */
void DrovanOS_VideoQuit(SDL_VideoDevice* device);

/* Nothing is left to release when the program ends. */
void DrovanOS_FinalQuit(void);

/* There is no palette at 24 bits: does nothing and returns 0. */
int DrovanOS_SetColors(SDL_VideoDevice* device, int first, int count, SDL_Color* colours);

/* Keeps the title for the window; once the window exists, shows it at once. */
void DrovanOS_SetCaption(SDL_VideoDevice* device, const char* title, const char* icon);

/* Window-manager cursors: an SDL cursor pointer carries the OS cursor handle. */
void SorvikOS_FreeWMCursor(SDL_VideoDevice* device, WMcursor* cursor);
WMcursor* SorvikOS_CreateWMCursor(SDL_VideoDevice* device, Uint8* data, Uint8* mask, int width,
                                  int height, int hot_x, int hot_y);
int SorvikOS_ShowWMCursor(SDL_VideoDevice* device, WMcursor* cursor);
void SorvikOS_CheckMouseMode(SDL_VideoDevice* device);

#ifdef __cplusplus
}
#endif

#endif
