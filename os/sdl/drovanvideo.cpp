// The SDL port's video driver. The program's surface is the window's own image format (3 bytes
// per pixel), so updates copy the whole frame with one image put and convert nothing.
#include "sdl/drovanvideo.h"
#include "sdl/threadinfo.h"

#include "targetos/clib.h"
#include "targetos/sdl_port.h"
#include "targetos/syscalls.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" const char def_title[] = "SorvikOS SDL App";

namespace {

constexpr int kBitsPerPixel = 24;
constexpr int kBytesPerPixel = 3;
constexpr Uint32 kVideoMemory = 0x200000;
// SDL keeps the pitch in 16 bits.
constexpr int64_t kMaxPitch = 0xFFFF;

// The window is placed at (1, 1); its frame adds 9 pixels to the width and the skin plus 4 to
// the height of the client area. Style 0x34: skinned, with a caption.
constexpr int kWindowX = 1;
constexpr int kWindowY = 1;
constexpr int kFrameWidth = 9;
constexpr int kFrameHeight = 4;
constexpr uint32_t kWindowStyle = 0x34000000;
constexpr int kKeep = -1; // a coordinate that system call 67 leaves as it is
// Redraw, key, button and mouse events.
constexpr uint32_t kWantedEvents = 0x27;

constexpr int kCursorSide = 32;
constexpr size_t kCursorBytes = kCursorSide * kCursorSide * sizeof(uint32_t);
constexpr uint32_t kCursorLoadImage = 2; // low bits of 37.4's mode word
constexpr uint32_t kTransparent = 0x00000000;
constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Set once the first mode has created the window; the window outlives video quit.
int was_initialized = 0;
// The device of the last mode set: repaints and updates show its frame.
SDL_VideoDevice* vm_suf = nullptr;
// The invisible cursor, made on the first request to hide the pointer.
int has_null_cursor = 0;
drovan_cursor_t null_cursor = 0;

WMcursor* toWMcursor(drovan_cursor_t handle) {
    return reinterpret_cast<WMcursor*>(static_cast<uintptr_t>(handle));
}

drovan_cursor_t toHandle(WMcursor* cursor) {
    return static_cast<drovan_cursor_t>(reinterpret_cast<uintptr_t>(cursor));
}

// Outer window size for a client area of width x height. The sums wrap as on the 32-bit OS.
int windowWidth(int width) {
    return int(uint32_t(width) + kFrameWidth);
}

int windowHeight(int height, int skin) {
    return int(uint32_t(height) + uint32_t(skin) + kFrameHeight);
}

// Puts the whole frame of the last mode's device at the client origin.
void putFrame() {
    if (!vm_suf)
        return;
    const SDL_PrivateVideoData* hidden = vm_suf->hidden;
    if (!hidden->pixel_buffer)
        return;
    __drovan__putimage(0, 0, hidden->width & 0xFFFF, hidden->height & 0xFFFF, hidden->pixel_buffer);
}

int DrovanOS_Available(void) {
    return 1;
}

int DrovanOS_VideoInit(SDL_VideoDevice* device, SDL_PixelFormat* format) {
    format->BitsPerPixel = kBitsPerPixel;
    format->BytesPerPixel = kBytesPerPixel;
    device->info.hw_available = 0;
    device->info.wm_available = 1;
    device->info.video_mem = kVideoMemory;
    return 0;
}

SDL_Rect** DrovanOS_ListModes(SDL_VideoDevice* device, SDL_PixelFormat* format, Uint32 flags) {
    if (format->BitsPerPixel != kBitsPerPixel)
        return nullptr;
    // SDL's answer for "any size".
    return reinterpret_cast<SDL_Rect**>(-1);
}

// Updates ignore the rectangles: any update shows the whole frame.
void DrovanOS_DirectUpdate(SDL_VideoDevice* device, int count, SDL_Rect* rects) {
    if (count)
        putFrame();
}

int DrovanOS_AllocHWSurface(SDL_VideoDevice* device, SDL_Surface* surface) {
    return -1;
}

int DrovanOS_LockHWSurface(SDL_VideoDevice* device, SDL_Surface* surface) {
    return 0;
}

void DrovanOS_UnlockHWSurface(SDL_VideoDevice* device, SDL_Surface* surface) {}

int DrovanOS_FlipHWSurface(SDL_VideoDevice* device, SDL_Surface* surface) {
    __drovan__putimage(0, 0, surface->w, surface->h, surface->pixels);
    return 0;
}

void DrovanOS_FreeHWSurface(SDL_VideoDevice* device, SDL_Surface* surface) {}

// Frees what the device owns: the record, its private block and the row table, but not the
// pixel buffer, which the screen surface owns (see DrovanOS_VideoQuit). The window stays, but
// with no device behind it a repaint has nothing to show.
void DrovanOS_DeleteDevice(SDL_VideoDevice* device) {
    if (!device)
        return;
    if (vm_suf == device)
        vm_suf = nullptr;
    if (SDL_PrivateVideoData* hidden = device->hidden) {
        std::free(hidden->rows);
        std::free(hidden);
    }
    std::free(device);
}

SDL_VideoDevice* DrovanOS_CreateDevice(int devindex) {
    auto* device = static_cast<SDL_VideoDevice*>(std::malloc(sizeof(SDL_VideoDevice)));
    if (device) {
        std::memset(device, 0, sizeof(SDL_VideoDevice));
        device->hidden =
            static_cast<SDL_PrivateVideoData*>(std::malloc(sizeof(SDL_PrivateVideoData)));
    }
    if (!device || !device->hidden) {
        SDL_Error(SDL_ENOMEM);
        std::free(device);
        return nullptr;
    }
    std::memset(device->hidden, 0, sizeof(SDL_PrivateVideoData));
    device->hidden->caption = def_title;

    device->VideoInit = DrovanOS_VideoInit;
    device->ListModes = DrovanOS_ListModes;
    device->SetVideoMode = DrovanOS_SetVideoMode;
    device->SetColors = DrovanOS_SetColors;
    device->UpdateRects = nullptr; // until a mode gives it a frame
    device->VideoQuit = DrovanOS_VideoQuit;
    device->AllocHWSurface = DrovanOS_AllocHWSurface;
    device->LockHWSurface = DrovanOS_LockHWSurface;
    device->UnlockHWSurface = DrovanOS_UnlockHWSurface;
    device->FlipHWSurface = DrovanOS_FlipHWSurface;
    device->FreeHWSurface = DrovanOS_FreeHWSurface;
    device->SetCaption = DrovanOS_SetCaption;
    device->FreeWMCursor = SorvikOS_FreeWMCursor;
    device->CreateWMCursor = SorvikOS_CreateWMCursor;
    device->ShowWMCursor = SorvikOS_ShowWMCursor;
    device->CheckMouseMode = SorvikOS_CheckMouseMode;
    device->InitOSKeymap = DrovanOS_InitOSKeymap;
    device->PumpEvents = DrovanOS_PumpEvents;
    device->DeleteDevice = DrovanOS_DeleteDevice;
    return device;
}

// A 32 x 32 cursor image with every pixel transparent, or null without memory.
uint32_t* newCursorImage() {
    auto* image = static_cast<uint32_t*>(std::malloc(kCursorBytes));
    if (image)
        std::memset(image, 0, kCursorBytes);
    return image;
}

// SDL's cursor bits, most significant bit first, rows of width / 8 bytes.
bool cursorBit(const Uint8* bits, int width, int row, int column) {
    return bits[(row * width) / 8 + column / 8] & (0x80 >> (column % 8));
}

// A mode's buffer (pitch x height bytes) and row table (height pointers) must be sizes this
// build can address: on the 32-bit target a 16-bit pitch times a large height is not.
bool modeFitsAddressSpace(size_t pitch, size_t height) {
    return height <= SIZE_MAX / pitch && height <= SIZE_MAX / sizeof(Uint8*);
}

uint32_t hotSpotMode(int hot_x, int hot_y) {
    return (uint32_t(hot_x) << 24) + (uint32_t(hot_y) << 16) + kCursorLoadImage;
}

} // namespace

extern "C" {

constinit VideoBootStrap drovideo_bootstrab = {"drovanos", "DrovanOS Device Driver",
                                               DrovanOS_Available, DrovanOS_CreateDevice};

int get_skinh(void) {
    return drovan_sys_skin_height();
}

void DrovanOS_SDL_RepaintWnd(void) {
    if (!vm_suf)
        return;
    const SDL_PrivateVideoData* hidden = vm_suf->hidden;
    __drovan__window_redraw(DROVAN_REDRAW_BEGIN);
    const int skin = get_skinh();
    __drovan__define_window(kWindowX, kWindowY, windowWidth(hidden->width) & 0xFFFF,
                            windowHeight(hidden->height, skin) & 0xFFFF, kWindowStyle, 0,
                            hidden->caption);
    putFrame();
    __drovan__window_redraw(DROVAN_REDRAW_END);
}

SDL_Surface* DrovanOS_SetVideoMode(SDL_VideoDevice* device, SDL_Surface* current, int width,
                                   int height, int bpp, Uint32 flags) {
    if (bpp != kBitsPerPixel)
        return nullptr;
    const int64_t pitch = int64_t(width) * kBytesPerPixel;
    if (width <= 0 || height <= 0 || pitch > kMaxPitch ||
        !modeFitsAddressSpace(size_t(pitch), size_t(height))) {
        SDL_SetError("Invalid video mode size %dx%d", width, height);
        return nullptr;
    }

    // Both allocations succeed before anything changes, so a failure leaves the previous mode
    // whole. The buffer is reallocated: its old contents stay until the program redraws.
    SDL_PrivateVideoData* hidden = device->hidden;
    auto* rows = static_cast<Uint8**>(std::malloc(size_t(height) * sizeof(Uint8*)));
    if (!rows) {
        SDL_Error(SDL_ENOMEM);
        return nullptr;
    }
    auto* buffer = static_cast<Uint8*>(std::realloc(hidden->pixel_buffer, size_t(pitch) * height));
    if (!buffer) {
        std::free(rows);
        SDL_Error(SDL_ENOMEM);
        return nullptr;
    }
    for (int row = 0; row < height; ++row)
        rows[row] = buffer + size_t(row) * size_t(pitch);
    std::free(hidden->rows);
    hidden->rows = rows;
    hidden->pixel_buffer = buffer;

    current->flags = flags;
    current->w = width;
    current->h = height;
    current->pitch = Uint16(pitch);
    current->pixels = buffer;

    device->UpdateRects = DrovanOS_DirectUpdate;
    hidden->width = width;
    hidden->height = height;
    vm_suf = device;

    if (was_initialized) {
        // The window keeps its place; the OS sends a redraw request if it needs one.
        const int skin = get_skinh();
        drovan_sys_move_window(kKeep, kKeep, windowWidth(width), windowHeight(height, skin));
    } else {
        __drovan__set_bitfield_for_wanted_events(kWantedEvents);
        was_initialized = 1;
        DrovanOS_SDL_RepaintWnd();
    }
    return current;
}

// The screen surface owns the pixel buffer: the core frees a surface's pixels right after video
// quit unless it carries SDL_PREALLOC, and the surface keeps the flags the program asked for.
// So the driver only forgets the buffer here, and a repaint until the device is deleted shows
// nothing rather than freed memory.
void DrovanOS_VideoQuit(SDL_VideoDevice* device) {
    device->hidden->pixel_buffer = nullptr;
    if (has_null_cursor) {
        has_null_cursor = 0;
        drovan_sys_delete_cursor(null_cursor);
    }
}

void DrovanOS_FinalQuit(void) {}

int DrovanOS_SetColors(SDL_VideoDevice* device, int first, int count, SDL_Color* colours) {
    return 0;
}

void DrovanOS_SetCaption(SDL_VideoDevice* device, const char* title, const char* icon) {
    device->hidden->caption = title;
    if (was_initialized)
        drovan_sys_set_caption(title);
}

void SorvikOS_FreeWMCursor(SDL_VideoDevice* device, WMcursor* cursor) {
    drovan_sys_delete_cursor(toHandle(cursor));
}

WMcursor* SorvikOS_CreateWMCursor(SDL_VideoDevice* device, Uint8* data, Uint8* mask, int width,
                                  int height, int hot_x, int hot_y) {
    if (width > kCursorSide || height > kCursorSide || width % 8 || height % 8)
        return nullptr;
    uint32_t* image = newCursorImage();
    if (!image)
        return nullptr;
    for (int row = 0; row < kCursorSide && row < height; ++row) {
        for (int column = 0; column < kCursorSide && column < width; ++column) {
            uint32_t pixel = kTransparent;
            if (cursorBit(mask, width, row, column))
                pixel = cursorBit(data, width, row, column) ? kOpaqueBlack : kOpaqueWhite;
            image[row * kCursorSide + column] = pixel;
        }
    }
    const drovan_cursor_t handle = drovan_sys_load_cursor(image, hotSpotMode(hot_x, hot_y));
    std::free(image);
    return toWMcursor(handle);
}

int SorvikOS_ShowWMCursor(SDL_VideoDevice* device, WMcursor* cursor) {
    if (cursor) {
        drovan_sys_set_cursor(toHandle(cursor));
        return 1;
    }
    // Hiding the pointer shows a cursor with no opaque pixel.
    if (!has_null_cursor) {
        uint32_t* image = newCursorImage();
        if (!image)
            return 1;
        const drovan_cursor_t handle = drovan_sys_load_cursor(image, hotSpotMode(0, 0));
        std::free(image);
        // Without a cursor the OS would show its arrow: try again on the next request.
        if (!handle)
            return 1;
        null_cursor = handle;
        has_null_cursor = 1;
    }
    drovan_sys_set_cursor(null_cursor);
    return 1;
}

void SorvikOS_CheckMouseMode(SDL_VideoDevice* device) {
    if (device->input_grab == SDL_GRAB_OFF)
        return;
    uint8_t info[DROVAN_THREAD_INFO_SIZE];
    const int topmost = drovan_sys_thread_info(info, DROVAN_THREAD_SELF);
    // Only the topmost window may hold the pointer.
    if (uint32_t(topmost) != threadInfoField(info, DROVAN_TI_STACK_POSITION, 2))
        return;
    const SDL_PrivateVideoData* hidden = device->hidden;
    const uint32_t x = threadInfoField(info, DROVAN_TI_WINDOW_X, 4) +
                       threadInfoField(info, DROVAN_TI_CLIENT_X, 4) + uint32_t(hidden->width / 2);
    const uint32_t y = threadInfoField(info, DROVAN_TI_WINDOW_Y, 4) +
                       threadInfoField(info, DROVAN_TI_CLIENT_Y, 4) + uint32_t(hidden->height / 2);
    drovan_sys_set_pointer_position(x * 65536 + y);
}

} // extern "C"
