#pragma once
// ResourceHandle: the engine's network request. This half creates handles, refusing invalid
// URLs and blocked ports by a failure the client hears of in a later timer pass (never from
// create itself), keeps the private block and answers the content-sniffing questions. The
// transfer half (start, cancel, the transfer itself, the destructor) is the rest of the
// engine's.

#include "platform/Timer.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class Frame;
class KURL;
class ResourceHandleClient;
class ResourceHandleState;
class ResourceRequest;

class ResourceHandle : public RefCounted<ResourceHandle>, public Zarn::FastAllocBase {
public:
    enum FailureType {
        BlockedFailure = 0,    // reported through wasBlocked
        InvalidURLFailure = 1, // reported through cannotShowURL
    };

    // The handle, with its first reference for the caller; null only when the transfer could
    // not start. transferFlagA and transferFlagB are kept for the transfer half.
    static PassRefPtr<ResourceHandle> create(const ResourceRequest&, ResourceHandleClient*, Frame*,
                                             bool transferFlagA, bool shouldContentSniff,
                                             bool transferFlagB);
    ~ResourceHandle();

    // Begins the transfer; false when it could not begin.
    [[nodiscard]] bool start(Frame*);

    ResourceHandleClient* client() const;
    void setClient(ResourceHandleClient*);
    // The request as given, without the user name and password of its URL.
    const ResourceRequest& request() const;
    bool shouldContentSniff() const;
    // Content is never sniffed for file URLs.
    static bool shouldContentSniffURL(const KURL&);
    // A process-wide switch for the transfer half; nothing here reads it.
    static void forceContentSniffing();
    static bool isContentSniffingForced();

    void clearAuthentication();

    // Tells the client of the failure scheduled at creation; the failure timer calls it.
    void fireFailure(Timer<ResourceHandle>*);

    ResourceHandleState* getInternal() const { return d.get(); }

private:
    ResourceHandle(const ResourceRequest&, ResourceHandleClient*, bool transferFlagA,
                   bool shouldContentSniff, bool transferFlagB);

    void scheduleFailure(FailureType);

    OwnPtr<ResourceHandleState> d;
};

} // namespace Tessaron
