/*
 * Answers questions about the browser, mostly with constants. Three answers are worked out
 * instead: the version is cut from the user agent that a subclass supplies, the platform is asked
 * of the operating system once and then kept, and the on-line state is read from the shared
 * network notifier at each call.
 */
#include "loader/page/NavigatorBase.h"

#include "core/network/NetworkStateNotifier.h"

#include <sys/utsname.h>

namespace Tessaron {

NavigatorBase::~NavigatorBase() = default;

String NavigatorBase::appCodeName() const {
    return "Mozilla";
}

String NavigatorBase::appName() const {
    return "Netscape";
}

String NavigatorBase::appVersion() const {
    String agent = userAgent();
    // With the agent "Mozilla/5.0 (X11)" the slash is at 7, so the version starts at 8 and reads
    // "5.0 (X11)".
    if (agent.isNull())
        return "";
    // find gives -1 without a "/", so the whole agent.
    return agent.substring(static_cast<unsigned>(agent.find('/') + 1));
}

String NavigatorBase::platform() const {
    // Made once and never freed, so no destructor runs at exit.
    static const String* platformName = [] {
        struct utsname name;
        if (uname(&name) < 0)
            return new String("");
        // A system name "Linux" and a machine "x86_64" give "Linux x86_64".
        return new String(String::fromUTF8(name.sysname) + " " + String::fromUTF8(name.machine));
    }();
    return *platformName;
}

String NavigatorBase::product() const {
    return "Gecko";
}

String NavigatorBase::productSub() const {
    return "20030107";
}

String NavigatorBase::vendor() const {
    return "Carrowe Computer, Inc.";
}

String NavigatorBase::vendorSub() const {
    return "";
}

bool NavigatorBase::onLine() const {
    return networkStateNotifier().onLine();
}

} // namespace Tessaron
