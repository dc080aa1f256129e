// The OS's C library calls on a Linux host: drawing goes to the recorder's window, the delay
// moves its clock.
#include "targetos/clib.h"

#include "targetos/Recorder.h"

using TargetOS::recorder;

extern "C" {

void __drovan__window_redraw(int status) {
    recorder().redraw(status);
}

void __drovan__define_window(int x, int y, int width, int height, uint32_t style,
                             uint32_t frame_colour, const char* title) {
    recorder().defineWindow(x, y, width, height, style, frame_colour, title);
}

void __drovan__putimage(int x, int y, int width, int height, const void* pixels) {
    recorder().putImage(x, y, width, height, pixels);
}

void __drovan__set_bitfield_for_wanted_events(uint32_t mask) {
    recorder().setWantedEvents(mask);
}

void __drovan__sys_exit(void) {
    recorder().exitThread();
}

void __drovan__bar(int x, int y, int width, int height, uint32_t colour) {
    recorder().bar(x, y, width, height, colour);
}

void __drovan__write_text(int x, int y, uint32_t colour, const char* text, int length) {
    recorder().writeText(x, y, colour, text, length);
}

void __drovan__delay100(int hundredths) {
    recorder().delay(hundredths);
}

} // extern "C"
