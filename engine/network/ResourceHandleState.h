#pragma once
// The private block of a resource handle. The fields marked as the transfer half's belong to
// that half; this side only sets them to their starting values.

#include "core/network/ResourceRequest.h"
#include "core/network/ResourceResponse.h"
#include "core/platform/text/String.h"
#include "network/AuthenticationChallengeBase.h"
#include "network/FormDataStream.h"
#include "network/ResourceHandle.h"
#include "platform/Timer.h"
#include "zarn/FastMalloc.h"

namespace Tessaron {

class ResourceHandleClient;

class ResourceHandleState : public Zarn::FastAllocBase {
public:
    ResourceHandleState(ResourceHandle* loader, const ResourceRequest& request,
                        ResourceHandleClient* client, bool transferFlagA, bool shouldContentSniff,
                        bool transferFlagB)
        : m_client(client), m_request(request), m_transferFlagA(transferFlagA),
          m_shouldContentSniff(shouldContentSniff), m_transferFlagB(transferFlagB),
          m_formDataStream(loader), m_failureTimer(loader, &ResourceHandle::fireFailure) {
        // The credentials leave the URL but stay here, for the transfer half.
        m_user = m_request.url().user();
        m_pass = m_request.url().pass();
        m_request.removeCredentials();
    }

    ResourceHandleClient* m_client;
    ResourceRequest m_request;
    String m_user;
    String m_pass;

    void* m_transferHandle = nullptr; // the transfer half's
    bool m_transferFlagA;
    bool m_shouldContentSniff;
    bool m_transferFlagB;
    void* m_transferWordsA[3] = {}; // the transfer half's
    bool m_transferFlagC = true;    // the transfer half's

    ResourceResponse m_response;
    bool m_transferFlagD = false; // the transfer half's
    bool m_transferFlagE = false; // the transfer half's

    FormDataStream m_formDataStream;
    void* m_transferWordsB[3] = {}; // the transfer half's

    AuthenticationChallenge m_currentChallenge;

    ResourceHandle::FailureType m_failureType = ResourceHandle::BlockedFailure;
    Timer<ResourceHandle> m_failureTimer;
};

} // namespace Tessaron
