// Resource handles: which ports are refused, failures that reach the client only in the next
// timer pass, the request copy without credentials, content sniffing, and challenges.
#include "network/ResourceHandle.h"

#include "core/network/ResourceHandleClient.h"
#include "core/network/ResourceHandleTransfer.h"
#include "core/network/ResourceRequest.h"
#include "core/platform/EventLoop.h"
#include "network/AuthenticationChallengeBase.h"
#include "network/ResourceHandleState.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tessaron;
using TestStrings::narrow;

namespace {

class RecordingClient : public ResourceHandleClient {
public:
    void wasBlocked(ResourceHandle* handle) override { record("wasBlocked", handle); }
    void cannotShowURL(ResourceHandle* handle) override { record("cannotShowURL", handle); }

    std::vector<std::string> calls;
    ResourceHandle* lastHandle = nullptr;

private:
    void record(const char* call, ResourceHandle* handle) {
        calls.push_back(call);
        lastHandle = handle;
    }
};

class ResourceHandleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceHandleTransfer::setStartResult(true);
        ResourceHandleTransfer::resetStartCount();
    }
    void TearDown() override { ResourceHandleTransfer::setStartResult(true); }

    static RefPtr<ResourceHandle> create(const char* url, ResourceHandleClient* client = nullptr,
                                         bool sniff = false) {
        return ResourceHandle::create(ResourceRequest(String(url)), client, nullptr, false, sniff,
                                      false);
    }

    // Runs timer passes until the handle's failure timer has fired (a zero interval: one pass).
    static void runFailureTimer(ResourceHandle* handle) {
        for (int pass = 0; pass < 10 && handle->getInternal()->m_failureTimer.isActive(); ++pass)
            EventLoop::cycle();
        ASSERT_FALSE(handle->getInternal()->m_failureTimer.isActive());
    }
};

TEST_F(ResourceHandleTest, BlockedPorts) {
    struct Case {
        const char* url;
        bool blocked;
    };
    const Case cases[] = {
        {"http://h/", false},
        {"http://h:0/", false},
        {"http://h:1/", true},
        {"http://h:25/", true},
        {"http://h:26/", false},
        {"http://h:6000/", true},
        {"http://h:6001/", false},
        {"http://h:65535/", false},
        {"https://h:993/", true},
        {"http://h:80/", false},
        {"http://h:2049/", true},
        {"http://h:4045/", true},
        // FTP may use its own control and data ports, and no other blocked one.
        {"ftp://h:21/", false},
        {"ftp://h:22/", false},
        {"ftp://h:23/", true},
        {"http://h:21/", true},
        {"http://h:22/", true},
        // Files reach no port.
        {"file://h:25/x", false},
        {"file://h:6000/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ResourceHandleTransfer::resetStartCount();
        RefPtr<ResourceHandle> handle = create(c.url);
        ASSERT_TRUE(handle);
        ResourceHandleState* state = handle->getInternal();
        EXPECT_EQ(state->m_failureTimer.isActive(), c.blocked);
        EXPECT_EQ(ResourceHandleTransfer::startCount(), c.blocked ? 0u : 1u);
        if (c.blocked) {
            EXPECT_EQ(state->m_failureType, ResourceHandle::BlockedFailure);
        }
    }
}

TEST_F(ResourceHandleTest, FailuresReachTheClientInTheNextTimerPassNotFromCreate) {
    RecordingClient blockedClient;
    RefPtr<ResourceHandle> blocked = create("http://h:25/", &blockedClient);
    RecordingClient invalidClient;
    RefPtr<ResourceHandle> invalid = create("no url", &invalidClient);
    ASSERT_TRUE(blocked && invalid);
    EXPECT_TRUE(blockedClient.calls.empty());
    EXPECT_TRUE(invalidClient.calls.empty());
    EXPECT_EQ(ResourceHandleTransfer::startCount(), 0u);

    runFailureTimer(blocked.get());
    runFailureTimer(invalid.get());
    EXPECT_EQ(blockedClient.calls, std::vector<std::string>{"wasBlocked"});
    EXPECT_EQ(blockedClient.lastHandle, blocked.get());
    EXPECT_EQ(invalidClient.calls, std::vector<std::string>{"cannotShowURL"});
    EXPECT_EQ(invalidClient.lastHandle, invalid.get());
    EXPECT_EQ(invalid->refCount(), 1);
}

TEST_F(ResourceHandleTest, AClearedClientHearsNothing) {
    RecordingClient client;
    RefPtr<ResourceHandle> handle = create("no url", &client);
    handle->setClient(nullptr);
    EXPECT_EQ(handle->client(), nullptr);
    runFailureTimer(handle.get());
    EXPECT_TRUE(client.calls.empty());
}

TEST_F(ResourceHandleTest, TheClientMayDropTheHandleWhenTold) {
    // The loader's usual answer to a failure: let go of the handle inside the call.
    struct DroppingClient : ResourceHandleClient {
        RefPtr<ResourceHandle> handle;
        void wasBlocked(ResourceHandle*) override { handle = nullptr; }
    } client;
    client.handle = create("http://h:25/", &client);
    for (int pass = 0; pass < 10 && client.handle; ++pass)
        EventLoop::cycle();
    EXPECT_FALSE(client.handle);
}

TEST_F(ResourceHandleTest, AHandleWhoseTransferCannotStartIsNull) {
    ResourceHandleTransfer::setStartResult(false);
    EXPECT_FALSE(create("http://h/"));
    EXPECT_EQ(ResourceHandleTransfer::startCount(), 1u);
    // Refused handles never start, so they are returned either way.
    EXPECT_TRUE(create("http://h:25/"));
}

TEST_F(ResourceHandleTest, TheBlockKeepsTheCredentialsTheRequestCopyLosesThem) {
    ResourceRequest request(String("http://User:Secret@example.org:8080/a?q"));
    request.setHTTPHeaderField("Accept", "*/*");
    request.setHTTPBody(FormData::create("x", 1));
    RefPtr<ResourceHandle> handle =
        ResourceHandle::create(request, nullptr, nullptr, true, false, true);
    ResourceHandleState* state = handle->getInternal();
    EXPECT_EQ(narrow(state->m_user), "User");
    EXPECT_EQ(narrow(state->m_pass), "Secret");
    EXPECT_EQ(narrow(handle->request().url().string()), "http://example.org:8080/a?q");
    EXPECT_EQ(narrow(handle->request().httpHeaderField("accept")), "*/*");
    EXPECT_EQ(handle->request().httpBody(), request.httpBody());
    // The caller's request keeps its URL.
    EXPECT_EQ(narrow(request.url().user()), "User");
    EXPECT_TRUE(state->m_transferFlagA);
    EXPECT_TRUE(state->m_transferFlagB);
    EXPECT_TRUE(state->m_transferFlagC);
    EXPECT_FALSE(state->m_transferFlagD);
    EXPECT_TRUE(state->m_response.isNull());
    EXPECT_TRUE(state->m_currentChallenge.isNull());
}

TEST_F(ResourceHandleTest, ContentSniffing) {
    EXPECT_TRUE(create("http://h/", nullptr, true)->shouldContentSniff());
    EXPECT_FALSE(create("file:///tmp/x", nullptr, true)->shouldContentSniff());
    EXPECT_FALSE(create("http://h/", nullptr, false)->shouldContentSniff());
    EXPECT_FALSE(ResourceHandle::shouldContentSniffURL(KURL(String("FILE:///x"))));
    EXPECT_TRUE(ResourceHandle::shouldContentSniffURL(KURL(String("ftp://h/"))));
}

AuthenticationChallengeBase challenge(unsigned failures, int status = 401,
                                      const char* scheme = "Basic realm=\"r\"") {
    ResourceResponse response(KURL(String("http://h/")), "text/html", 10, "utf-8", "");
    response.setHTTPStatusCode(status);
    response.setHTTPHeaderField("WWW-Authenticate", scheme);
    return AuthenticationChallengeBase(
        ProtectionSpace("h", 80, ProtectionSpaceServerHTTP, "r",
                        ProtectionSpaceAuthenticationSchemeHTTPBasic),
        Credential("u", "p", CredentialPersistenceForSession), failures, response,
        ResourceError("domain", 1, "http://h/", "failed"));
}

TEST_F(ResourceHandleTest, ChallengesCompare) {
    AuthenticationChallengeBase null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.error().isNull());
    EXPECT_FALSE(null.error().isCancellation());
    EXPECT_EQ(null.previousFailureCount(), 0u);

    AuthenticationChallengeBase one = challenge(1);
    EXPECT_FALSE(one.isNull());
    EXPECT_TRUE(AuthenticationChallengeBase::compare(null, AuthenticationChallengeBase()));
    EXPECT_FALSE(AuthenticationChallengeBase::compare(null, one));
    EXPECT_FALSE(AuthenticationChallengeBase::compare(one, null));
    EXPECT_TRUE(AuthenticationChallengeBase::compare(one, challenge(1)));
    EXPECT_FALSE(AuthenticationChallengeBase::compare(one, challenge(2)));
    EXPECT_FALSE(AuthenticationChallengeBase::compare(one, challenge(1, 407)));
    EXPECT_FALSE(AuthenticationChallengeBase::compare(one, challenge(1, 401, "Digest")));

    AuthenticationChallengeBase nullified = challenge(1);
    nullified.nullify();
    EXPECT_TRUE(AuthenticationChallengeBase::compare(nullified, null));
}

TEST_F(ResourceHandleTest, ClearAuthenticationNullifiesTheCurrentChallenge) {
    RefPtr<ResourceHandle> handle = create("http://h/");
    ResourceHandleState* state = handle->getInternal();
    static_cast<AuthenticationChallengeBase&>(state->m_currentChallenge) = challenge(1);
    EXPECT_FALSE(state->m_currentChallenge.isNull());
    handle->clearAuthentication();
    EXPECT_TRUE(state->m_currentChallenge.isNull());
}

} // namespace
