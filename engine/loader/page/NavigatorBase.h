#pragma once
// The fixed identity values of the script-visible navigator object, the application version
// taken from the user agent, the platform from the operating system, and the on-line state.

#include "core/platform/text/String.h"

namespace Tessaron {

class NavigatorBase {
public:
    virtual String userAgent() const = 0;
    virtual ~NavigatorBase();

    String appCodeName() const;
    String appName() const;
    // The user agent after its first "/"; all of it without one, empty without a user agent.
    String appVersion() const;
    // The operating system's name and the machine's, as uname gives them; empty when uname
    // fails. Read once per process.
    String platform() const;
    String product() const;
    String productSub() const;
    String vendor() const;
    String vendorSub() const;
    bool onLine() const;
};

} // namespace Tessaron
