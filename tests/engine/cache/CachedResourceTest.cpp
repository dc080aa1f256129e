// The cached resource base with the handle that counts its holders: the counted client set and
// its walk, when a resource may delete itself, revalidation moving handles and clients, the
// purgeable block, the load through the memory cache's loader, and the cache's size total.
#include "core/cache/CachedResource.h"

#include "cache/CachedResourceClient.h"
#include "cache/CachedResourceHandle.h"
#include "core/cache/Cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

// A kind that records what the base asks of it.
class TestResource : public CachedResource {
public:
    TestResource(const char* url, std::vector<std::string>* log)
        : CachedResource(url, Script), m_log(log) {}
    // The destructor writes to the log, so the log must outlive the resource, including one that
    // the cache or the loader deletes.
    ~TestResource() override { m_log->push_back("deleted"); }

    using CachedResource::data;
    // Partial data is logged and changes nothing. The final call stores the buffer, sets the
    // encoded size and ends the loading state.
    void data(PassRefPtr<SharedBuffer> buffer, bool allDataReceived) override {
        m_log->push_back(allDataReceived ? "all data" : "partial data");
        if (!allDataReceived)
            return;
        m_data = buffer;
        // The size is read from m_data because the assignment above took the reference out of
        // buffer, which is null by now. A null buffer counts as size 0.
        setEncodedSize(m_data ? m_data->size() : 0);
        m_loading = false;
    }
    void error() override {
        m_log->push_back("error");
        m_loading = false;
        m_errorOccurred = true;
    }
    void didAddClient(CachedResourceClient*) override { m_log->push_back("client added"); }
    void allClientsRemoved() override { m_log->push_back("all clients removed"); }

    void setDecoded(uint64_t size) { setDecodedSize(size); }

private:
    std::vector<std::string>* m_log;
};

// Removes another client (or itself) from the resource when told.
class RemovingClient : public CachedResourceClient {
public:
    // The call is counted before the removal, so a client that removes another still shows that it
    // was told. Without a victim nothing is removed.
    void notifyFinished(CachedResource* resource) override {
        ++calls;
        if (victim)
            resource->removeClient(victim);
    }
    CachedResourceClient* victim = nullptr;
    int calls = 0;
};

class CachedResourceTest : public testing::Test {
protected:
    // The cache is shared by all tests. It is emptied here, before the fixture's log is destroyed,
    // since resources deleted later would write to a log that is gone.
    void TearDown() override { cache()->clear(); }

    std::vector<std::string> log;
};

// Reads the client set as the kinds do, through the protected member.
class WalkableResource : public TestResource {
public:
    using TestResource::TestResource;
    // notifyFinished may change m_clients, which would break a plain iterator over it. The walker
    // is asked for one client at a time and answers null at the end.
    void notify() {
        CachedResourceClientWalker walker(m_clients);
        while (CachedResourceClient* client = walker.next())
            client->notifyFinished(this);
    }
};

TEST_F(CachedResourceTest, ClientSetCountsEachAddition) {
    CachedResourceHandle<TestResource> handle(new TestResource("http://a/x.js", &log));
    CachedResourceClient client;
    handle->addClient(&client);
    // The set keeps a count per client: after this line the count for client is 2 while
    // clientCount() stays 1.
    handle->addClient(&client);
    EXPECT_EQ(handle->clientCount(), 1u);
    handle->removeClient(&client);
    EXPECT_TRUE(handle->hasClient(&client)) << "added twice, removed once";
    handle->removeClient(&client);
    EXPECT_FALSE(handle->hasClients());
    // Removing a client that is not there changes nothing.
    handle->removeClient(&client);
    // Each addition calls didAddClient, even for a client already there. The removal of an absent
    // client does not report "all clients removed" a second time.
    EXPECT_EQ(log,
              (std::vector<std::string>{"client added", "client added", "all clients removed"}));
}

TEST_F(CachedResourceTest, WalkSkipsClientsRemovedDuringTheWalk) {
    CachedResourceHandle<WalkableResource> handle(new WalkableResource("http://a/x.js", &log));
    RemovingClient first, second;
    handle->addClient(&first);
    handle->addClient(&second);
    // Whichever is told first removes the other, which must then not be told.
    first.victim = &second;
    second.victim = &first;
    handle->notify();
    // The sum is checked because the order of the walk is not fixed: either client may be the one
    // that is told.
    EXPECT_EQ(first.calls + second.calls, 1);
    EXPECT_EQ(handle->clientCount(), 1u);
    // The remaining client is a local object and the set holds a plain pointer to it, so it is
    // taken out before it goes.
    handle->removeClient(handle->hasClient(&first) ? &first : &second);
}

TEST_F(CachedResourceTest, HandlesCountHoldersAndTheLastOneDeletes) {
    TestResource* resource = new TestResource("http://a/x.js", &log);
    {
        CachedResourceHandle<TestResource> a(resource);
        CachedResourceHandle<TestResource> b(a);
        EXPECT_EQ(resource->handleCount(), 2u);
        // Assigning the held resource again must not let the count pass through 0, as that would
        // delete it.
        b = resource; // the same resource: no change
        EXPECT_EQ(resource->handleCount(), 2u);
        b = nullptr;
        EXPECT_EQ(resource->handleCount(), 1u);
        EXPECT_TRUE(log.empty());
        // A handle of the base type counts like a typed one: a and base make 2 after b was
        // emptied.
        CachedResourceHandleBase base;
        base = a;
        EXPECT_EQ(base.get(), resource);
        EXPECT_EQ(resource->handleCount(), 2u);
    }
    // base and a went with the block. The last of them deleted the resource, once, and resource
    // now dangles.
    EXPECT_EQ(log, std::vector<std::string>{"deleted"});
}

TEST_F(CachedResourceTest, ResourceLivesWhileAnythingKeepsIt) {
    CachedResourceClient client;
    TestResource* resource = new TestResource("http://a/x.js", &log);
    CachedResourceHandle<TestResource> handle(resource);
    resource->addClient(&client);
    // The handle was the last one, but the client is still registered, so no "deleted" follows.
    handle = nullptr; // a client still keeps it
    EXPECT_EQ(log.back(), "client added");

    cache()->add(resource);
    // With neither handle nor client left, being in the cache keeps the resource alive, so it
    // hears allClientsRemoved() instead of being deleted.
    resource->removeClient(&client); // the cache still keeps it
    EXPECT_EQ(log.back(), "all clients removed");

    resource->load(nullptr);
    cache()->remove(resource); // its request is still in flight
    EXPECT_EQ(log.back(), "all clients removed");
    // The loader tells the resource of the failure first and lets go of it afterwards, hence
    // "error" before "deleted". resource must not be used after this line.
    cache()->loader()->didFail(resource);
    EXPECT_EQ(
        log, (std::vector<std::string>{"client added", "all clients removed", "error", "deleted"}));
}

TEST_F(CachedResourceTest, LastClientGoneDeletesAnUnheldResource) {
    CachedResourceClient client;
    TestResource* resource = new TestResource("http://a/x.js", &log);
    resource->addClient(&client);
    // No handle, cache or request holds the resource, so this removal deletes it, and it does so
    // in place of calling allClientsRemoved().
    resource->removeClient(&client);
    EXPECT_EQ(log, (std::vector<std::string>{"client added", "deleted"}));
}

TEST_F(CachedResourceTest, RevalidationMovesHandlesAndClients) {
    TestResource* old = new TestResource("http://a/old.js", &log);
    TestResource* fresh = new TestResource("http://a/fresh.js", &log);
    CachedResourceHandle<TestResource> oldHandle(old);
    // From here on fresh keeps track of the handles that point to it, so that they can be turned
    // to old later. That is why a and b are made after this call.
    fresh->setResourceToRevalidate(old);
    EXPECT_TRUE(old->isBeingRevalidated());

    CachedResourceHandle<TestResource> a(fresh), b(fresh);
    EXPECT_EQ(fresh->handlesToRevalidate().size(), 2u);
    b = nullptr;
    EXPECT_EQ(fresh->handlesToRevalidate().size(), 1u);
    CachedResourceClient client;
    fresh->addClient(&client);
    fresh->addClient(&client);

    // old now has no handle, no client and no place in the cache. The two log lines are the client
    // additions, so nothing was deleted.
    oldHandle = nullptr; // being revalidated: kept
    EXPECT_EQ(log.size(), 2u);
    // The switch changes the handles themselves: a, made for fresh, points to old afterwards and
    // counts there. b was emptied earlier and is not carried over.
    fresh->switchClientsToRevalidatedResource();
    EXPECT_EQ(a.get(), old);
    EXPECT_EQ(old->handleCount(), 1u);
    EXPECT_FALSE(fresh->hasClients());
    // The client was added twice to fresh, so old received it with a count of 2 and one removal
    // leaves 1.
    old->removeClient(&client);
    EXPECT_TRUE(old->hasClient(&client)) << "the client's count moves with it";

    // Ending the revalidation lets the stand-in go once nothing holds it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "deleted"), 0);
    fresh->clearResourceToRevalidate();
    EXPECT_FALSE(old->isBeingRevalidated());
    // Clearing the link leaves fresh alive, so it is asked here to delete itself. No handle or
    // client is left on it after the switch.
    fresh->deleteIfPossible();
    EXPECT_EQ(log.back(), "deleted");
    // This takes the client's count on old from 1 to 0. The handle a still keeps old, and emptying
    // it on the next line brings the second "deleted".
    old->removeClient(&client);
    a = nullptr;
    EXPECT_EQ(std::count(log.begin(), log.end(), "deleted"), 2);
}

TEST_F(CachedResourceTest, PurgeableDataKeepsItsBytesReadable) {
    CachedResourceHandle<TestResource> handle(new TestResource("http://a/x.js", &log));
    EXPECT_FALSE(handle->makePurgeable(true)) << "no data yet";
    handle->data(SharedBuffer::create("var x = 1;", 10), true);
    EXPECT_TRUE(handle->isSafeToMakePurgeable());
    ASSERT_TRUE(handle->makePurgeable(true));
    EXPECT_TRUE(handle->isPurgeable());
    // While the resource is purgeable the buffer gives no direct pointer, though it still knows
    // its size. Readers must go through dataBytes(), as below.
    EXPECT_EQ(handle->data()->data(), nullptr);
    EXPECT_EQ(handle->data()->size(), 10u);
    EXPECT_EQ(std::string(handle->dataBytes(), 10), "var x = 1;");
    // Leaving the purgeable state puts the bytes back in the buffer, so data()->data() can be read
    // again.
    ASSERT_TRUE(handle->makePurgeable(false));
    EXPECT_FALSE(handle->isPurgeable());
    EXPECT_EQ(std::string(handle->data()->data(), handle->data()->size()), "var x = 1;");

    CachedResourceClient client;
    // A client may read the data at any time, so having one rules out the purgeable state.
    handle->addClient(&client);
    EXPECT_FALSE(handle->isSafeToMakePurgeable());
    handle->removeClient(&client);
}

TEST_F(CachedResourceTest, LoadGoesThroughTheCacheLoader) {
    CachedResourceHandle<TestResource> handle(new TestResource("http://a/x.js", &log));
    EXPECT_FALSE(handle->isLoading());
    handle->load(nullptr);
    EXPECT_TRUE(handle->isLoading());
    const Loader::Request* request = cache()->loader()->requestFor(handle.get());
    ASSERT_TRUE(request);
    // These three values are what load() passes on when its optional arguments are left out.
    EXPECT_FALSE(request->incremental);
    EXPECT_FALSE(request->skipCanLoadCheck);
    EXPECT_TRUE(request->sendResourceLoadCallbacks);

    // Partial bytes reach only an incremental request.
    cache()->loader()->didReceiveData(handle.get(), SharedBuffer::create("ab", 2));
    EXPECT_TRUE(log.empty());
    ResourceResponse response(KURL(String("http://b/y.js")), "text/javascript", 2, "", "");
    cache()->loader()->didReceiveResponse(handle.get(), response);
    cache()->loader()->didFinishLoading(handle.get(), SharedBuffer::create("ab", 2));
    EXPECT_EQ(log, std::vector<std::string>{"all data"});
    // The response carries another address than the one asked for, as after a redirect, and the
    // resource reports the response's.
    EXPECT_EQ(handle->response().url().string(), "http://b/y.js");
    EXPECT_FALSE(cache()->loader()->requestFor(handle.get()));

    // The first request ended above, so the same resource can be loaded again, and its earlier
    // success does not hide the later failure.
    handle->load(nullptr, true, true, false);
    cache()->loader()->didFailWithStatus(handle.get());
    EXPECT_EQ(log.back(), "error") << "an error status goes to error()";
    EXPECT_TRUE(handle->errorOccurred());
}

TEST_F(CachedResourceTest, CacheTotalFollowsSizesOfItsResources) {
    // The total belongs to the shared cache, so the test compares differences from this value
    // instead of absolute sizes.
    const uint64_t before = cache()->totalSize();
    TestResource* resource = new TestResource("http://a/x.js", &log);
    CachedResourceHandle<TestResource> handle(resource);
    // The size is set before the resource enters the cache, so add() has to count the 5 bytes
    // already there.
    resource->data(SharedBuffer::create("12345", 5), true);
    cache()->add(resource);
    EXPECT_EQ(cache()->totalSize(), before + 5);
    // Twice the length of a text longer than 2^31 units does not wrap.
    resource->setDecoded(uint64_t(3) << 31);
    // 3 * 2^31 is 6442450944, more than 32 bits can hold, where it would wrap to 2147483648. The 5
    // encoded bytes come on top.
    EXPECT_EQ(resource->size(), (uint64_t(3) << 31) + 5);
    // The resource was already in the cache when its decoded size changed, so the change itself
    // has to reach the total.
    EXPECT_EQ(cache()->totalSize(), before + resource->size());
    // The handle keeps the resource alive past its removal. The cache has to subtract the current
    // size, not the 5 bytes it added at first.
    cache()->remove(resource);
    EXPECT_EQ(cache()->totalSize(), before);
    EXPECT_EQ(cache()->resourceForURL("http://a/x.js"), nullptr);
}

} // namespace
