// The SDL port's event unit on a Linux host: the pump runs the test's hook, SDL_printf collects
// its text in the recorder instead of printing it.
#include "targetos/sdl_port.h"

#include "targetos/Recorder.h"

#include <cstdarg>
#include <cstdio>
#include <string>

using TargetOS::recorder;

extern "C" {

void DrovanOS_InitOSKeymap(SDL_VideoDevice* device) {
    recorder().record(TargetOS::Interface::SdlPort, "DrovanOS_InitOSKeymap",
                      {int64_t(reinterpret_cast<intptr_t>(device))});
}

void DrovanOS_PumpEvents(SDL_VideoDevice* device) {
    recorder().pump(device);
}

int SDL_printf(const char* format, ...) {
    if (!format)
        return -1;
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return -1;
    }
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.resize(size_t(length));
    recorder().print(text);
    return length;
}

} // extern "C"
