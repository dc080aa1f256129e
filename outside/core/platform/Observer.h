#pragma once
// Stand-in: the observer services' subscriber base, an empty virtual class; kept whole.
// The base of everything that subscribes to the port's observer services. The services hold
// observers without owning them: an observer removes itself before it goes.

namespace Tessaron {

class Observer {
public:
    virtual ~Observer() = default;
};

} // namespace Tessaron
