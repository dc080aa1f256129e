#pragma once
// TextStream: collects UTF-16 text, with fixed number formats ("%.2f" for floating point).

#include "core/platform/text/String.h"
#include "zarn/Vector.h"

namespace Tessaron {

class TextStream {
public:
    TextStream& operator<<(const String&);
    // The bytes up to the NUL, each byte one unit of its value (0x00-0xFF).
    TextStream& operator<<(const char*);
    // "1" or "0".
    TextStream& operator<<(bool);
    TextStream& operator<<(int);
    TextStream& operator<<(unsigned);
    TextStream& operator<<(long);
    TextStream& operator<<(unsigned long);
    TextStream& operator<<(float);
    TextStream& operator<<(double);

    // The collected text; the stream is left empty.
    String release();

private:
    void appendNumber(const char* format, ...) __attribute__((format(printf, 2, 3)));

    Zarn::Vector<UChar> m_text;
};

} // namespace Tessaron
