// The SDL core's error functions as the drivers see them: one message per thread, formatted
// with printf's rules and cut to the buffer.
#include <SDL/SDL_error.h>

#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t kMessageSize = 1024;
thread_local char t_message[kMessageSize];

} // namespace

extern "C" {

void SDL_SetError(const char* fmt, ...) {
    if (!fmt) {
        t_message[0] = '\0';
        return;
    }
    va_list arguments;
    va_start(arguments, fmt);
    if (std::vsnprintf(t_message, kMessageSize, fmt, arguments) < 0)
        t_message[0] = '\0';
    va_end(arguments);
}

char* SDL_GetError(void) {
    return t_message;
}

void SDL_ClearError(void) {
    t_message[0] = '\0';
}

void SDL_Error(SDL_errorcode code) {
    switch (code) {
    case SDL_ENOMEM:
        SDL_SetError("Out of memory");
        break;
    case SDL_EFREAD:
        SDL_SetError("Error reading from datastream");
        break;
    case SDL_EFWRITE:
        SDL_SetError("Error writing to datastream");
        break;
    case SDL_EFSEEK:
        SDL_SetError("Error seeking in datastream");
        break;
    case SDL_UNSUPPORTED:
        SDL_SetError("That operation is not supported");
        break;
    default:
        SDL_SetError("Unknown SDL error");
        break;
    }
}

} // extern "C"
