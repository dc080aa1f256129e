#pragma once
// Stand-in: the bookmarklet observer interface, one pure call; kept whole.
// An observer of the bookmarklet service: told a topic and the bookmarklet published with it.

#include "core/platform/Observer.h"

namespace Tessaron {

class Bookmarklet;
class String;

class ObserverBookmarklet : public Observer {
public:
    virtual void observe(const String& topic, Bookmarklet*) = 0;
};

} // namespace Tessaron
