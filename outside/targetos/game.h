#ifndef VELMORA_TARGETOS_GAME_H
#define VELMORA_TARGETOS_GAME_H
// Stand-in: the game's AI switches and display toggle, as its input module uses them.
/* The game's own routines and switches; on a Linux host the routines are recorders. */

#ifdef __cplusplus
extern "C" {
#endif

/* The four players' AI switches: 1 while the computer plays that player. */
extern int ai[4];

/* Switches between windowed and full-screen display; the stand-in records the call. */
void fs_toggle(void);

#ifdef __cplusplus
}
#endif

#endif
