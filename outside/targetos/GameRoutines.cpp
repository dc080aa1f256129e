// The game's own routines that its input module calls, as recorders.
#include "targetos/game.h"

#include "targetos/Recorder.h"

extern "C" {

int ai[4];

void fs_toggle(void) {
    TargetOS::recorder().record(TargetOS::Interface::Game, "fs_toggle", {});
}

} // extern "C"
