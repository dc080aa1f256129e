/* The game's input and timing unit: each frame `intr_sysupdate` drains SDL's event queue into
 * the table of held keys and the history of recent presses, plays the mouse buttons as one
 * player's keys, handles the control keys and counts the 16 ms ticks that passed. */
#ifndef VELMORA_OS_APPS_INTERRPT_H
#define VELMORA_OS_APPS_INTERRPT_H

#ifdef __cplusplus
extern "C" {
#endif

#define INTERRPT_KEYS 256
#define INTERRPT_LAST_KEYS 50
#define INTERRPT_RELEASE 0x8000 /* addkey: the key goes up */
#define INTERRPT_TICK_MS 16

/* 1 while the key of that game code is held. */
extern unsigned char keyb[INTERRPT_KEYS];
/* The latest presses, newest first. */
extern unsigned char last_keys[INTERRPT_LAST_KEYS];

int hook_keyb_handler(void);
void remove_keyb_handler(void);
int addkey(int code);
int key_pressed(int code);
int intr_sysupdate(void);

#ifdef __cplusplus
}
#endif

#endif
