// The sound library on a Linux host: buffers live in the recorder, refill events come from the
// test or a simulated device through Recorder::postRefill.
#include "targetos/sound.h"

#include "targetos/Recorder.h"

using TargetOS::recorder;

extern "C" {

int InitSound(int* version) {
    return recorder().initSound(version);
}

int CreateBuffer(unsigned int format, int size, sound_buffer_t* buffer) {
    return recorder().createBuffer(format, size, buffer);
}

int GetBufferSize(sound_buffer_t buffer, int* size) {
    return recorder().bufferSize(buffer, size);
}

int PlayBuffer(sound_buffer_t buffer, unsigned int flags) {
    return recorder().playBuffer(buffer, flags, true);
}

int StopBuffer(sound_buffer_t buffer) {
    return recorder().playBuffer(buffer, 0, false);
}

int SetBuffer(sound_buffer_t buffer, const void* source, int offset, int size) {
    return recorder().setBuffer(buffer, source, offset, size);
}

int DestroyBuffer(sound_buffer_t buffer) {
    return recorder().destroyBuffer(buffer);
}

} // extern "C"
