#pragma once
// A script kept in a file, whose placeholders can be replaced before it runs. Running it
// publishes "ExecuteBookmarklet" on the bookmarklet service; whoever observes that topic runs
// the script. Main thread only.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"

namespace Tessaron {

class Bookmarklet : public Zarn::FastAllocBase {
public:
    // Reads the whole file, one character per byte, up to the first NUL byte. A file that
    // cannot be opened or sized gives a null script text.
    explicit Bookmarklet(const String& path);
    virtual ~Bookmarklet();

    // Replaces every occurrence of the pattern. A null script text and an empty pattern
    // change nothing.
    virtual void replacePattern(const String& pattern, const String& replacement);
    virtual String data();
    virtual void run();

private:
    Bookmarklet(const Bookmarklet&) = delete;
    Bookmarklet& operator=(const Bookmarklet&) = delete;

    String m_data;
};

} // namespace Tessaron
