#pragma once
// The base of everything that subscribes to the port's observer services. The services hold
// observers without owning them: an observer removes itself before it goes.

namespace Tessaron {

class Observer {
public:
    virtual ~Observer() = default;
};

} // namespace Tessaron
