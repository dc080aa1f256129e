#ifndef VELMORA_TARGETOS_SOUND_H
#define VELMORA_TARGETOS_SOUND_H
// Stand-in: the OS sound library's buffer calls, over the host recorder's buffers.
/* As the SDL audio half calls it. Every function returns 0 on success and a non-zero error
 * code otherwise. On a Linux host the buffers are the recorder's (see "targetos/Recorder.h"):
 * a test or a simulated device posts the refill events. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A buffer handle; 0 means none. */
typedef uint32_t sound_buffer_t;

/* Format codes 1 to 36 (rate, channels and sample width) go in the low bits of the format
 * word; this flag asks for a ring buffer that the library refills through driver events. */
#define SOUND_FORMAT_CODE_MASK 0xffu
#define SOUND_RING_BUFFER 0x10000000u

/* Driver event asking for the next half of a ring buffer; the fourth word of the event block is
 * the byte offset where the data goes. */
#define SOUND_EVENT_REFILL 0xFF000001u
#define SOUND_EVENT_OFFSET_WORD 3

#define SOUND_ERROR 1

int InitSound(int* version);
int CreateBuffer(unsigned int format, int size, sound_buffer_t* buffer);
int GetBufferSize(sound_buffer_t buffer, int* size);
int PlayBuffer(sound_buffer_t buffer, unsigned int flags);
int StopBuffer(sound_buffer_t buffer);
int SetBuffer(sound_buffer_t buffer, const void* source, int offset, int size);
int DestroyBuffer(sound_buffer_t buffer);

#ifdef __cplusplus
}
#endif

#endif
