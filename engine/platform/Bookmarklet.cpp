#include "platform/Bookmarklet.h"

#include "platform/File.h"
#include "platform/ObserverServiceBookmarklet.h"

#include <cstring>

namespace Tessaron {

static String readScript(const String& path) {
    File file(path);
    if (file.open('r') == -1)
        return String();
    long long size = file.getSize();
    // A size that no text can hold, or one that did not read, gives no script.
    if (size < 0 || size > StringImpl::maxLength)
        return String();
    char* bytes = file.read(static_cast<unsigned>(size));
    if (!bytes)
        return String();
    String script(bytes, static_cast<unsigned>(strnlen(bytes, static_cast<size_t>(size))));
    Zarn::fastFree(bytes);
    return script; // the file closes as it goes
}

Bookmarklet::Bookmarklet(const String& path) : m_data(readScript(path)) {}

Bookmarklet::~Bookmarklet() = default;

void Bookmarklet::replacePattern(const String& pattern, const String& replacement) {
    if (m_data.isNull() || pattern.isEmpty())
        return;
    String replaced = m_data;
    replaced.replace(pattern, replacement);
    // A result too long for a text comes back null; keep the script rather than lose it.
    if (!replaced.isNull())
        m_data = replaced;
}

String Bookmarklet::data() {
    return m_data;
}

void Bookmarklet::run() {
    ObserverServiceBookmarklet::createObserverService()->notifyObserver("ExecuteBookmarklet", this);
}

} // namespace Tessaron
