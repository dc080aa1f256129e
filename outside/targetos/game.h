/* The game's own routines that its input module calls. On a Linux host they are recorders. */
#ifndef VELMORA_TARGETOS_GAME_H
#define VELMORA_TARGETOS_GAME_H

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
