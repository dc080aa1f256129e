#ifndef VELMORA_TARGETOS_SYSCALLS_H
#define VELMORA_TARGETOS_SYSCALLS_H
// Stand-in: the OS system calls the os/ pieces make, logged and answered from a fake OS.
/* One typed function per call. On the OS each is software interrupt 0x40 with the function
 * number and the sub-function as the first two values. On a Linux host the functions report to
 * the recorder of "targetos/Recorder.h", which logs the function number, the sub-function and
 * the argument words exactly as they would reach the kernel, and answers from its fake window,
 * threads and event queue. Arguments that the OS packs into one word are passed packed, as the
 * callers build them. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the block that function 9 fills. Fields are little-endian at these byte offsets. */
#define DROVAN_THREAD_INFO_SIZE 1024
#define DROVAN_TI_STACK_POSITION 4 /* 16-bit: the window's position in the window stack */
#define DROVAN_TI_IDENTIFIER 30    /* 32-bit: thread identifier */
#define DROVAN_TI_WINDOW_X 34      /* 32-bit each: window position and size on the screen */
#define DROVAN_TI_WINDOW_Y 38
#define DROVAN_TI_WINDOW_WIDTH 42
#define DROVAN_TI_WINDOW_HEIGHT 46
#define DROVAN_TI_STATE 50    /* byte: 0 running, 9 the slot is free (thread ended) */
#define DROVAN_TI_CLIENT_X 54 /* 32-bit each: client area, relative to the window */
#define DROVAN_TI_CLIENT_Y 58
#define DROVAN_TI_CLIENT_WIDTH 62
#define DROVAN_TI_CLIENT_HEIGHT 66
/* 16-bit: the slot the block describes. This stand-in's own field, not one known of the OS: a
 * thread learns its own slot from it (with DROVAN_THREAD_SELF) so it can later ask 9 about
 * that slot by number. */
#define DROVAN_TI_SLOT 70
#define DROVAN_THREAD_SELF (-1) /* thread argument of function 9: the calling thread */
#define DROVAN_SLOT_FREE 9

/* Words of the event block that 68.14 fills. */
#define DROVAN_DRIVER_EVENT_WORDS 6

/* A cursor handle of 37.4 to 37.6; 0 means no cursor. */
typedef uint32_t drovan_cursor_t;

/* 9: information on a thread (DROVAN_THREAD_SELF or a slot number) into a
 * DROVAN_THREAD_INFO_SIZE block. Returns the window-stack position of the topmost window. */
int drovan_sys_thread_info(uint8_t* block, int thread);

/* 18.3: activates the window of the thread in the given slot. */
void drovan_sys_activate_window(int slot);

/* 18.19.4: moves the mouse pointer; the word is x * 65536 + y in screen pixels. */
void drovan_sys_set_pointer_position(uint32_t xy);

/* 37.4: loads a cursor from a 32 x 32 image of 0xAARRGGBB pixels (4096 bytes). The mode word
 * is hot-spot x * 2^24 + hot-spot y * 2^16 + 2. Returns the handle, 0 on failure. */
drovan_cursor_t drovan_sys_load_cursor(const uint32_t* image, uint32_t mode);

/* 37.5: makes the cursor the window's cursor; returns the previous one. */
drovan_cursor_t drovan_sys_set_cursor(drovan_cursor_t cursor);

/* 37.6: deletes a cursor made by 37.4. */
void drovan_sys_delete_cursor(drovan_cursor_t cursor);

/* 48.4: height of the window skin (title bar) in pixels. */
int drovan_sys_skin_height(void);

/* 51.1: starts a thread at entry with its stack pointer at stack_top (the thread's stack grows
 * down from there). Returns the thread identifier, negative on failure. The thread ends with
 * __drovan__sys_exit or by returning from entry. */
int drovan_sys_create_thread(void (*entry)(void), void* stack_top);

/* 67: moves and resizes the calling thread's window; -1 keeps that coordinate. */
void drovan_sys_move_window(int x, int y, int width, int height);

/* 68.1: gives up the rest of the time slice. */
void drovan_sys_yield(void);

/* 68.14: waits for the next driver event and copies it into the block (the first word is the
 * event code). */
void drovan_sys_wait_driver_event(uint32_t event[DROVAN_DRIVER_EVENT_WORDS]);

/* Wakes the thread waiting in 68.14: its wait (or its next one) returns an event block of code 0.
 * A thread that takes commands from others through shared words posts this after each command,
 * since a stopped sound buffer sends no driver events that would wake the waiter. */
void drovan_sys_wake_driver_waiter(void);

/* 71.1: sets the window caption (a NUL-terminated text that the OS reads while it shows it). */
void drovan_sys_set_caption(const char* caption);

#ifdef __cplusplus
}
#endif

#endif
