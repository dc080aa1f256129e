/* Utilities of the curses port: its own formatted-input scanner, a sleep in hundredths of a
 * second and a block move. */
#ifndef VELMORA_OS_CURSES_QMRUTIL_H
#define VELMORA_OS_CURSES_QMRUTIL_H

#include <stdarg.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Scans input under format (conversions c s [ d i u o x X e f g E G n, '*', a width, 'h' or
 * 'l'). Returns the number of items assigned, or -1 when the input ended before the first
 * assignment while the format still asked for input. */
int QMR_vsscanf(const char* input, const char* format, va_list args);

/* Sleeps count / 100 hundredths of a second; a quotient of 0 or below does not sleep. */
void QMR_usleep(int count);

/* Moves count bytes from source to destination, which may overlap; returns destination. */
void* QMR_memmove(void* destination, const void* source, size_t count);

#ifdef __cplusplus
}
#endif

#endif
