#ifndef VELMORA_TARGETOS_CLIB_H
#define VELMORA_TARGETOS_CLIB_H
// Stand-in: the OS C library calls the os/ pieces make, answered by the host recorder.
/* Window drawing, the 1/100-second delay, thread exit and the character classes. On a Linux
 * host drawing lands in the fake window of "targetos/Recorder.h" and the delay moves its fake
 * clock; no time passes. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__cplusplus)
#define DROVAN_NORETURN [[noreturn]]
#else
#define DROVAN_NORETURN _Noreturn
#endif

/* Redraw brackets: 1 begins a redraw of the window, 2 ends it. */
#define DROVAN_REDRAW_BEGIN 1
#define DROVAN_REDRAW_END 2
void __drovan__window_redraw(int status);

/* Defines (creates or redraws) the calling thread's window: outer position and size, the style
 * word (style in the top byte, client colour in the low 24 bits), the frame colour and the
 * caption. Called inside a redraw bracket. */
void __drovan__define_window(int x, int y, int width, int height, uint32_t style,
                             uint32_t frame_colour, const char* title);

/* Puts width x height pixels of 3 bytes each (blue, green, red), rows top to bottom without
 * padding, at (x, y) of the client area. */
void __drovan__putimage(int x, int y, int width, int height, const void* pixels);

/* Bits of the events the thread wants to receive (0x27: redraw, key, button and mouse). */
void __drovan__set_bitfield_for_wanted_events(uint32_t mask);

/* Ends the calling thread; the process ends with its last thread. */
DROVAN_NORETURN void __drovan__sys_exit(void);

/* Fills a rectangle of the client area with 0x00RRGGBB. */
void __drovan__bar(int x, int y, int width, int height, uint32_t colour);

/* Writes length characters of text at (x, y) of the client area in 0x00RRGGBB. */
void __drovan__write_text(int x, int y, uint32_t colour, const char* text, int length);

/* Sleeps the given number of hundredths of a second. */
void __drovan__delay100(int hundredths);

/* Character classes of the C library: ASCII only, bytes above 127 have no class. */
#define DROVAN_CT_UPPER 0x01
#define DROVAN_CT_LOWER 0x02
#define DROVAN_CT_DIGIT 0x04
#define DROVAN_CT_SPACE 0x08 /* tab, line feed, vertical tab, form feed, carriage return, space */
#define DROVAN_CT_PUNCT 0x10
#define DROVAN_CT_CNTRL 0x20
#define DROVAN_CT_XDIGIT 0x40
#define DROVAN_CT_BLANK 0x80 /* tab and space */
extern const uint8_t __drovan__ctype[256];

static inline int drovan_ctype(int c, int classes) {
    return c >= 0 && c < 256 ? (__drovan__ctype[c] & classes) != 0 : 0;
}
static inline int drovan_isdigit(int c) {
    return drovan_ctype(c, DROVAN_CT_DIGIT);
}
static inline int drovan_isxdigit(int c) {
    return drovan_ctype(c, DROVAN_CT_XDIGIT);
}
static inline int drovan_isupper(int c) {
    return drovan_ctype(c, DROVAN_CT_UPPER);
}
static inline int drovan_islower(int c) {
    return drovan_ctype(c, DROVAN_CT_LOWER);
}
static inline int drovan_isalpha(int c) {
    return drovan_ctype(c, DROVAN_CT_UPPER | DROVAN_CT_LOWER);
}
static inline int drovan_isalnum(int c) {
    return drovan_ctype(c, DROVAN_CT_UPPER | DROVAN_CT_LOWER | DROVAN_CT_DIGIT);
}
static inline int drovan_isspace(int c) {
    return drovan_ctype(c, DROVAN_CT_SPACE);
}
static inline int drovan_isblank(int c) {
    return drovan_ctype(c, DROVAN_CT_BLANK);
}
static inline int drovan_ispunct(int c) {
    return drovan_ctype(c, DROVAN_CT_PUNCT);
}
static inline int drovan_iscntrl(int c) {
    return drovan_ctype(c, DROVAN_CT_CNTRL);
}

#ifdef __cplusplus
}
#endif

#endif
