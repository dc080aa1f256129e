#pragma once
// QMR_vsscanf called the way sscanf is, for the scanner's tests, fuzz target and benchmark.

#include "curses/qmrutil.h"

#include <cstdarg>

inline int qmrScan(const char* input, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = QMR_vsscanf(input, format, args);
    va_end(args);
    return result;
}
