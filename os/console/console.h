/* The text console of the C library: four standard 80 x 25 consoles, one of them shown in the
 * program's window, and private consoles that programs create. Characters go through a small
 * subset of ANSI escape sequences: ESC [2J, ESC [row;colH and ESC [a;b;cm. */
#ifndef VELMORA_OS_CONSOLE_CONSOLE_H
#define VELMORA_OS_CONSOLE_CONSOLE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LCON_COLUMNS 80
#define LCON_ROWS 25
#define LCON_CELL_BYTES 3 /* character, background colour, text colour */
#define LCON_STANDARD_CONSOLES 4
#define LCON_PRIVATE_NUMBER 0x8004
#define LCON_LOCK_MARKER 0x1bad2e20u

/* Serialises output: in use only while the marker is present. */
struct lcon_lock {
    uint32_t marker;
    uint32_t reserved; /* stays 0 */
    uint32_t count;    /* holds; taken and released atomically */
};

typedef struct lcon_console {
    uint8_t text_color; /* colour-table indices written into new cells */
    uint8_t back_color;
    /* Column-major: the cell of column x and row y is cell x * LCON_ROWS + y. */
    uint8_t cells[LCON_COLUMNS * LCON_ROWS * LCON_CELL_BYTES];
    int number; /* 1 to 4 for the standard consoles, LCON_PRIVATE_NUMBER for private ones */
    int cursor_x;
    int cursor_y;
    int cursor_shown;
    uint8_t cursor_color;
    int esc_state; /* 0 text, 1 after ESC, 2 to 4 in parameter 1 to 3 */
    int esc_param1;
    int esc_param2;
    int esc_param3;
    struct lcon_lock lock;
} lcon_console;

extern lcon_console* consoles[LCON_STANDARD_CONSOLES];
extern lcon_console* visible_console; /* drawn into the window; null before init_consoles */

extern const uint32_t color_conv_tbl[16]; /* colour index to 0x00RRGGBB */
extern const uint8_t ansi_to_vga[8];      /* ANSI colour 0-7 to colour index */

void init_consoles(void);
lcon_console* create_private_console(void); /* null when memory runs out */
void free_private_console(lcon_console* console);
void lcon_switch_to_console(int index);

void lcon_putch(lcon_console* console, char c);
void __lcon_putch_help(lcon_console* console, char c);
void __lcon_putch_raw(lcon_console* console, char c);

void lcon_gotoxy(lcon_console* console, int x, int y);
char lcon_getcxy(lcon_console* console, int x, int y); /* 0 outside the screen */
void lcon_putcxy(lcon_console* console, int x, int y, char c);
void lcon_clrscr(lcon_console* console);
void lcon_scroll(lcon_console* console, int redraw);
void lcon_flushxy(lcon_console* console, int x, int y);
void lcon_flush_console(lcon_console* console);
void lcon_set_text_color(lcon_console* console, uint8_t color);
void lcon_set_back_color(lcon_console* console, uint8_t color);

#ifdef __cplusplus
}
#endif

#endif
