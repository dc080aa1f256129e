#pragma once
// Stand-in: the data observer interface, one pure call; kept whole.
// An observer of the data service: told a topic, a data text and the publisher's user pointer.

#include "core/platform/Observer.h"

namespace Tessaron {

class String;

class ObserverData : public Observer {
public:
    virtual void observe(const String& topic, const String& data, void* userData) = 0;
};

} // namespace Tessaron
