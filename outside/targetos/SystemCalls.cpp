// The system calls on a Linux host: each hands its arguments to the recorder.
#include "targetos/syscalls.h"

#include "targetos/Recorder.h"

using TargetOS::recorder;

extern "C" {

// Passes the C entry points on to the shared recorder and hands its results back unchanged. Calls
// that change or read simulated state go to a recorder method of their own, while activating a
// window is just logged.
int drovan_sys_thread_info(uint8_t* block, int thread) {
    return recorder().threadInfo(block, thread);
}

void drovan_sys_activate_window(int slot) {
    // Builds the whole Call because it carries the call numbers 18 and 3, which the shorter form
    // of record used below does not take.
    recorder().record(
        TargetOS::Call{TargetOS::Interface::SystemCall, "activate_window", 18, 3, {slot}, {}});
}

void drovan_sys_set_pointer_position(uint32_t xy) {
    recorder().setPointer(xy);
}

drovan_cursor_t drovan_sys_load_cursor(const uint32_t* image, uint32_t mode) {
    return recorder().loadCursor(image, mode);
}

drovan_cursor_t drovan_sys_set_cursor(drovan_cursor_t cursor) {
    return recorder().setCursor(cursor);
}

void drovan_sys_delete_cursor(drovan_cursor_t cursor) {
    recorder().deleteCursor(cursor);
}

int drovan_sys_skin_height(void) {
    return recorder().skinHeight();
}

int drovan_sys_create_thread(void (*entry)(void), void* stack_top) {
    return recorder().createThread(entry, stack_top);
}

void drovan_sys_move_window(int x, int y, int width, int height) {
    recorder().moveWindow(x, y, width, height);
}

void drovan_sys_yield(void) {
    recorder().yield();
}

void drovan_sys_wait_driver_event(uint32_t event[DROVAN_DRIVER_EVENT_WORDS]) {
    recorder().waitDriverEvent(event);
}

void drovan_sys_wake_driver_waiter(void) {
    // Logged first, so the call is already in the log before the empty event can reach another
    // thread.
    recorder().record(TargetOS::Interface::SystemCall, "wake_driver_waiter", {});
    recorder().postDriverEvent({});
}

void drovan_sys_set_caption(const char* caption) {
    recorder().setCaption(caption);
}

} // extern "C"
