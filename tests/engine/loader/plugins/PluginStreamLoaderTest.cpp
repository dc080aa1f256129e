// The plug-in stream loader (the status rule, a client that ends the stream early, the order
// of the document loader's removal and the client's failure) and the plugin view of this port.
#include "loader/plugins/NetscapePlugInStreamLoader.h"

#include "core/graphics/widgets/ScrollView.h"
#include "core/loader/FrameLoader.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/plugins/PluginDatabase.h"
#include "core/loader/plugins/PluginStream.h"
#include "core/loader/plugins/PluginView.h"
#include "network/AuthenticationChallengeBase.h"
#include "platform/text/CString.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

// Drives plug-in stream loaders by hand, calling the loader's own callbacks and comparing the
// strings that a recording client collects. The fixture owns a page and a frame with a document
// loader; makeLoader registers each loader there, so a client callback can ask whether it is still
// held at that very moment. The plugin view tests reuse the fixture, start streams through a view
// and count them as they end. The last test loads a real module from a temporary directory and
// reads its shut-down counter while references to the package are dropped one by one.
ResourceResponse responseFor(const char* url, int status) {
    ResourceResponse response(KURL(String(url)), "application/x-test", 3, "", "");
    response.setHTTPStatusCode(status);
    return response;
}

class RecordingClient : public NetscapePlugInStreamLoaderClient {
public:
    // The event is pushed before the cancel because cancel() re-enters this client: didFail runs
    // before this method returns. In the other order the failure would be recorded ahead of the
    // response.
    void didReceiveResponse(NetscapePlugInStreamLoader* loader, const ResourceResponse&) override {
        events.push_back("response");
        if (endInResponse)
            loader->cancel();
    }
    // The length is passed on to the string, so the bytes need no terminating null.
    void didReceiveData(NetscapePlugInStreamLoader*, const char* data, int length) override {
        events.push_back("data " + std::string(data, length));
    }
    // Asks the document loader during the callback, so the word "held" or "removed" records
    // whether the removal came after or before the client was told. A plain cancel() while
    // registered gives "fail held -999". The loader must still have its document loader at this
    // point.
    void didFail(NetscapePlugInStreamLoader* loader, const ResourceError& error) override {
        bool stillHeld = loader->documentLoader()->hasPlugInStreamLoader(loader);
        events.push_back(std::string("fail ") + (stillHeld ? "held " : "removed ") +
                         std::to_string(error.errorCode()));
    }
    void didFinishLoading(NetscapePlugInStreamLoader* loader) override {
        bool stillHeld = loader->documentLoader()->hasPlugInStreamLoader(loader);
        events.push_back(std::string("finish ") + (stillHeld ? "held" : "removed"));
    }
    // The loader's status rule depends on this answer: a 404 cancels the stream when it is false
    // and goes through as data when it is true.
    bool acceptsErrorResponses() const override { return acceptsErrors; }

    std::vector<std::string> events;
    bool acceptsErrors = false;
    bool endInResponse = false;
};

class PlugInStreamTest : public ::testing::Test {
protected:
    PlugInStreamTest() : frame(Frame::create(&page)) {
        frame->loader()->setDocumentLoader(DocumentLoader::create(KURL(String("http://h/"))));
    }

    // The loader keeps only a pointer to the client, so the client must outlive every callback.
    // Tests declare the client first, which makes it the last of the two to be destroyed.
    RefPtr<NetscapePlugInStreamLoader> makeLoader(RecordingClient& client) {
        RefPtr<NetscapePlugInStreamLoader> loader =
            NetscapePlugInStreamLoader::create(frame.get(), &client);
        documentLoader()->addPlugInStreamLoader(loader.get());
        return loader;
    }
    DocumentLoader* documentLoader() { return frame->loader()->documentLoader(); }

    // Declared before the frame because members are initialised in this order and the frame is
    // created with the page's address. Destruction runs the other way, so the frame reference goes
    // first.
    Page page;
    RefPtr<Frame> frame;
};

TEST_F(PlugInStreamTest, HTTPStatusesOutside100To399CancelTheStream) {
    // The expected code is taken from the frame loader instead of being written as a number, so
    // the test follows that error if its code changes.
    const int fileDoesNotExist =
        frame->loader()->fileDoesNotExistError(responseFor("http://h/", 404)).errorCode();
    struct Case {
        const char* url;
        int status;
        bool acceptsErrors;
        // The rows stand on both sides of each limit: 99 fails and 100 passes, 399 passes and 400
        // fails. Status 0 on a file URL passes although it is below 100, so the range binds the
        // http and https rows only.
        bool passes;
    } cases[] = {
        {"http://h/a", 99, false, false},   {"http://h/a", 100, false, true},
        {"http://h/a", 200, false, true},   {"http://h/a", 304, false, true},
        {"http://h/a", 399, false, true},   {"http://h/a", 400, false, false},
        {"https://h/a", 404, false, false}, {"http://h/a", 500, false, false},
        {"http://h/a", 404, true, true},    {"file:///tmp/a", 0, false, true},
    };
    for (const Case& c : cases) {
        RecordingClient client;
        client.acceptsErrors = c.acceptsErrors;
        RefPtr<NetscapePlugInStreamLoader> loader = makeLoader(client);
        loader->didReceiveResponse(responseFor(c.url, c.status));
        // Sent after a refusal too. A cancelled loader must drop it, which is why the refused rows
        // expect no "data abc".
        loader->didReceiveData("abc", 3, 3, false);
        std::vector<std::string> expected = {"response"};
        if (c.passes) {
            expected.push_back("data abc");
            EXPECT_FALSE(loader->isDone());
            EXPECT_EQ(loader->response().httpStatusCode(), c.status);
        } else {
            // The client hears of the failure while the loader is still registered; the check on
            // the document loader below shows that it is gone once the call has returned.
            expected.push_back("fail held " + std::to_string(fileDoesNotExist));
            EXPECT_TRUE(loader->isDone());
            EXPECT_TRUE(loader->cancelled());
            EXPECT_FALSE(documentLoader()->hasPlugInStreamLoader(loader.get()));
        }
        // Compared before the cancel below, which would add a failure event to the rows that
        // passed.
        EXPECT_EQ(client.events, expected) << c.url << " " << c.status;
        loader->cancel(); // the document loader lets go of it before the client goes
    }
}

// The status is 200, so the failure can only come from the client's own cancel inside the
// callback. The loader must notice on return that it is done and must not hand the response to its
// base.
TEST_F(PlugInStreamTest, AClientThatEndsTheStreamInItsResponseCallback) {
    RecordingClient client;
    client.endInResponse = true;
    RefPtr<NetscapePlugInStreamLoader> loader = makeLoader(client);
    loader->didReceiveResponse(responseFor("http://h/a", 200));
    EXPECT_TRUE(loader->isDone());
    EXPECT_TRUE(loader->response().isNull()) << "the base never saw the response";
    ASSERT_EQ(client.events.size(), 2u);
    EXPECT_EQ(client.events[1], "fail held -999");
}

// didFail and didFinishLoading take the loader off the document loader first and then tell the
// client; cancel tells the client first. The codes 7 and 8 must arrive unchanged, and each list
// has one failure, so the client is not told twice.
TEST_F(PlugInStreamTest, RemovalComesBeforeTheClientOnFailureAndAfterItOnCancel) {
    RecordingClient failing;
    RefPtr<NetscapePlugInStreamLoader> failed = makeLoader(failing);
    failed->didFail(ResourceError("d", 7, "http://h/a", "broken"));
    EXPECT_EQ(failing.events, std::vector<std::string>{"fail removed 7"});
    EXPECT_TRUE(failed->isDone());

    RecordingClient cancelling;
    RefPtr<NetscapePlugInStreamLoader> cancelled = makeLoader(cancelling);
    cancelled->cancel(ResourceError("d", 8, "http://h/a", "stopped"));
    EXPECT_EQ(cancelling.events, std::vector<std::string>{"fail held 8"});
    EXPECT_FALSE(documentLoader()->hasPlugInStreamLoader(cancelled.get()));

    RecordingClient finishing;
    RefPtr<NetscapePlugInStreamLoader> finished = makeLoader(finishing);
    finished->didReceiveResponse(responseFor("http://h/a", 200));
    finished->didFinishLoading();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(finishing.events, (std::vector<std::string>{"response", "finish removed"}));
    EXPECT_TRUE(finished->isDone());
    // Nothing more reaches a client once the loader is done.
    finished->didReceiveData("x", 1, 1, false);
    finished->didFail(ResourceError("d", 9, "", ""));
    EXPECT_EQ(finishing.events.size(), 2u);
}

TEST_F(PlugInStreamTest, TheLoaderOutlivesAClientThatDropsItsLastReference) {
    struct DroppingClient : RecordingClient {
        // The reference meant to be the last one: the loader is made without makeLoader, so the
        // test does not register it with the document loader.
        RefPtr<NetscapePlugInStreamLoader> loader;
        void didReceiveResponse(NetscapePlugInStreamLoader* l,
                                const ResourceResponse& response) override {
            RecordingClient::didReceiveResponse(l, response);
            // Dropped in the middle of the loader's own method. The loader has to hold itself
            // until that method ends, or the rest would run on a destroyed object.
            loader = nullptr;
        }
    } client;
    client.loader = NetscapePlugInStreamLoader::create(frame.get(), &client);
    // A raw pointer, so that the test does not keep the loader alive itself. It must not be used
    // after the call below.
    NetscapePlugInStreamLoader* loader = client.loader.get();
    loader->didReceiveResponse(responseFor("http://h/a", 404));
    EXPECT_FALSE(client.loader);
    ASSERT_EQ(client.events.size(), 2u); // the cancel still ran on the protected loader
}

TEST_F(PlugInStreamTest, TheHandlesCallsReachTheLoadersOwnOperations) {
    RecordingClient client;
    RefPtr<NetscapePlugInStreamLoader> loader = makeLoader(client);
    // Calls through the base type pick the versions that take a handle as their first argument.
    // The handle is null throughout, so these versions must work without it.
    ResourceHandleClient* asHandleClient = loader.get();
    asHandleClient->didReceiveResponse(nullptr, responseFor("http://h/a", 200));
    asHandleClient->didReceiveData(nullptr, "xy", 2, 2);
    EXPECT_TRUE(asHandleClient->shouldUseCredentialStorage(nullptr));
    AuthenticationChallenge challenge;
    asHandleClient->didCancelAuthenticationChallenge(nullptr, challenge); // changes nothing
    EXPECT_FALSE(loader->isDone());
    asHandleClient->receivedCancellation(nullptr, challenge); // cancels the load
    EXPECT_EQ(client.events, (std::vector<std::string>{"response", "data xy", "fail held -999"}));
    EXPECT_TRUE(loader->cancelled());
}

class PluginViewTest : public PlugInStreamTest {};

TEST_F(PluginViewTest, ThisPortsViewIsAnInertWidget) {
    RefPtr<PluginView> view =
        PluginView::create(frame.get(), nullptr, "application/x-test", KURL(String("http://h/p")));
    EXPECT_TRUE(view->isPluginView());
    EXPECT_FALSE(view->isFrameView());
    EXPECT_FALSE(view->isScrollbar());
    RefPtr<ScrollView> parent = ScrollView::create();
    view->setParent(parent.get());
    // The view was given a parent but does not take it on, while the frame rectangle below is
    // stored as usual.
    EXPECT_FALSE(view->parent());
    view->setFrameRect(IntRect(1, 2, 30, 40));
    EXPECT_EQ(view->frameRect(), IntRect(1, 2, 30, 40));
    view->show();
    EXPECT_FALSE(view->isSelfVisible());

    // A marker value: the query must fail and also leave the caller's variable untouched.
    int value = 1234;
    EXPECT_EQ(view->getValue(NPNVjavascriptEnabledBool, &value), NPERR_GENERIC_ERROR);
    EXPECT_EQ(value, 1234);
    Zarn::Vector<char> buffer;
    buffer.append("body", 4);
    // The read is refused and the buffer keeps the 4 bytes it already had, so nothing of the file
    // is appended.
    EXPECT_NE(view->handlePostReadFile(buffer, 4, "/etc/passwd"), NPERR_NO_ERROR);
    EXPECT_EQ(buffer.size(), 4u);
    ASSERT_TRUE(view->userAgent());
    EXPECT_STREQ(view->userAgent(), "");
}

TEST_F(PluginViewTest, StreamsLeaveTheViewWhenTheyEnd) {
    RefPtr<PluginView> view =
        PluginView::create(frame.get(), nullptr, "application/x-test", KURL(String("http://h/p")));
    PluginStream* stream = view->startStream(ResourceRequest(String("http://h/data")));
    ASSERT_EQ(view->streamCount(), 1u);
    NetscapePlugInStreamLoader* loader = stream->loader();
    ASSERT_TRUE(loader);
    EXPECT_TRUE(documentLoader()->hasPlugInStreamLoader(loader));
    // The view lets go of a stream when it ends. Without this reference the state and byte count
    // could not be read afterwards.
    RefPtr<PluginStream> keep = stream;
    loader->didReceiveResponse(responseFor("http://h/data", 200));
    loader->didReceiveData("12345", 5, 5, false);
    loader->didFinishLoading();
    EXPECT_EQ(keep->state(), PluginStream::Finished);
    EXPECT_EQ(keep->bytesReceived(), 5);
    EXPECT_EQ(view->streamCount(), 0u);

    // The manual load of a full-page plugin goes to a stream of its own.
    view->didReceiveResponse(responseFor("http://h/p", 200));
    view->didReceiveData("ab", 2);
    view->didFinishLoading();
    ASSERT_TRUE(view->manualStream());
    EXPECT_EQ(view->manualStream()->state(), PluginStream::Finished);
    // Counts 2 and not 7, so the manual stream shares nothing with the 5 bytes of the earlier one.
    // It also stays reachable after it has finished, unlike a started stream.
    EXPECT_EQ(view->manualStream()->bytesReceived(), 2);
}

TEST_F(PluginViewTest, TheLastReferenceToItsPackageShutsTheModuleDownOnce) {
    namespace fs = std::filesystem;
    // A writable array, because mkdtemp replaces the X characters in place.
    char name[] = "/tmp/velmora-view-XXXXXX";
    std::string directory = mkdtemp(name);
    fs::copy_file(VELMORA_TEST_PLUGIN, directory + "/view.so");
    fs::copy_file(fs::path(VELMORA_TEST_PLUGIN).replace_extension(".manifest"),
                  directory + "/view.manifest");
    RefPtr<PluginPackage> package =
        PluginPackage::createPackage(String::fromUTF8((directory + "/view.so").c_str()), 0);
    ASSERT_TRUE(package);
    ASSERT_TRUE(package->load());
    auto* shutdowns = static_cast<int*>(dlsym(package->module(), "testPluginShutdownCount"));
    ASSERT_TRUE(shutdowns);

    RefPtr<PluginView> view = PluginView::create(frame.get(), package.get(), "application/x-test",
                                                 KURL(String("http://h/p")));
    package = nullptr;
    // The test's own reference is gone, so the view alone now keeps the package loaded. Releasing
    // the view must bring the count to exactly 1.
    EXPECT_EQ(*shutdowns, 0);
    view = nullptr;
    EXPECT_EQ(*shutdowns, 1);
    fs::remove_all(directory);
}

} // namespace
