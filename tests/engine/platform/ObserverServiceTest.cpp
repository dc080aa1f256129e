// The two observer services: call order, duplicate registration, removal and registration
// during a notification pass. The services are process-wide, so every test uses topics of its
// own and leaves no observer behind.

#include "core/platform/ObserverBookmarklet.h"
#include "core/platform/ObserverData.h"
#include "platform/ObserverServiceBookmarklet.h"
#include "platform/ObserverServiceData.h"
#include "platform/text/CString.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

using TestStrings::narrow;

// Writes "name:topic:data" to a shared log, then runs its action (if any).
class RecordingObserver : public ObserverData {
public:
    // All observers of a test share one log, so its order shows the order of calls across
    // observers.
    RecordingObserver(std::string name, std::vector<std::string>& log) : m_name(name), m_log(log) {}

    void observe(const String& topic, const String& data, void* userData) override {
        m_log.push_back(m_name + ":" + narrow(topic) + ":" + narrow(data));
        lastUserData = userData;
        // The action runs last, after the call is logged, so it can change registrations or delete
        // another observer without affecting this entry.
        if (action)
            action();
    }

    std::function<void()> action;
    // Stays null until the first call, which lets a test show that an observer was not reached.
    void* lastUserData = nullptr;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class ObserverServiceDataTest : public ::testing::Test {
protected:
    ObserverServiceDataTest() : o1("o1", log), o2("o2", log), o3("o3", log) {}
    // The service outlives the test and would keep pointers to these observers, so each one is
    // removed from both topics. Removing a pair that was never registered changes nothing.
    ~ObserverServiceDataTest() override {
        for (RecordingObserver* o : {&o1, &o2, &o3}) {
            for (const char* topic : {"t", "u"})
                service->removeObserver(topic, o);
        }
    }

    ObserverServiceData* service = ObserverServiceData::createObserverService();
    // Declared before the observers, which hold references to it, so it is destroyed after them.
    std::vector<std::string> log;
    RecordingObserver o1, o2, o3;
};

TEST_F(ObserverServiceDataTest, OneServiceForTheProcess) {
    EXPECT_EQ(service, ObserverServiceData::createObserverService());
}

TEST_F(ObserverServiceDataTest, ObserversAreCalledInRegistrationOrderWithThePayload) {
    service->registerObserver("t", &o2);
    service->registerObserver("t", &o1);
    service->registerObserver("u", &o3);
    // Only the address is used, to check that the pointer passes through unchanged.
    int user;
    service->notifyObserver("t", "payload", &user);
    EXPECT_EQ(log, (std::vector<std::string>{"o2:t:payload", "o1:t:payload"}));
    EXPECT_EQ(o1.lastUserData, &user);
    // o3 is registered under "u", so the pass for "t" must not reach it.
    EXPECT_EQ(o3.lastUserData, nullptr);
}

TEST_F(ObserverServiceDataTest, TopicsCompareByText) {
    service->registerObserver(String("t"), &o1);
    // Builds the topic from a separate buffer, so it can match only by its characters. The "T"
    // below shows that case counts.
    UChar units[] = {'t'};
    service->notifyObserver(String(units, 1), "x", nullptr);
    service->notifyObserver("T", "y", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"o1:t:x"}));
}

TEST_F(ObserverServiceDataTest, RegisteringTwiceKeepsTheFirstPlace) {
    service->registerObserver("t", &o1);
    service->registerObserver("t", &o2);
    // The repeat neither adds a second call nor moves o1 behind o2.
    service->registerObserver("t", &o1);
    service->notifyObserver("t", "", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"o1:t:", "o2:t:"}));
}

TEST_F(ObserverServiceDataTest, RemovingAnUnregisteredObserverChangesNothing) {
    service->registerObserver("t", &o1);
    service->removeObserver("t", &o2);
    // Here the topic itself is unknown, while the line above has a known topic with the wrong
    // observer.
    service->removeObserver("nobody-registered-this", &o1);
    service->notifyObserver("t", "", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"o1:t:"}));
}

// "a" reaches only o2, "b" reaches nobody, and "c" reaches o1 because registering creates the
// topic again.
TEST_F(ObserverServiceDataTest, RemovingTheLastObserverDropsTheTopicUntilRegisteredAgain) {
    service->registerObserver("t", &o1);
    service->registerObserver("t", &o2);
    service->removeObserver("t", &o1);
    service->notifyObserver("t", "a", nullptr);
    service->removeObserver("t", &o2);
    service->notifyObserver("t", "b", nullptr);
    service->registerObserver("t", &o1);
    service->notifyObserver("t", "c", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"o2:t:a", "o1:t:c"}));
}

TEST_F(ObserverServiceDataTest, AnObserverRemovingItselfLetsTheOthersOfThePassRun) {
    service->registerObserver("t", &o1);
    service->registerObserver("t", &o2);
    // Removing the current observer must not shift the pass: o2 still gets "a", though o1 has just
    // left the list ahead of it. In the second pass only o2 remains.
    o1.action = [&] { service->removeObserver("t", &o1); };
    service->notifyObserver("t", "a", nullptr);
    service->notifyObserver("t", "b", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"o1:t:a", "o2:t:a", "o2:t:b"}));
}

TEST_F(ObserverServiceDataTest, AnObserverRemovedEarlierInThePassIsNotCalled) {
    // The removed observer may already be gone; calling it would reach freed memory.
    auto* doomed = new RecordingObserver("doomed", log);
    service->registerObserver("t", &o1);
    service->registerObserver("t", doomed);
    service->registerObserver("t", &o2);
    // The removal comes before the delete, so the service drops the pointer while it is still
    // valid. This action suits a single pass, since a second one would delete the same object
    // again.
    o1.action = [&] {
        service->removeObserver("t", doomed);
        delete doomed;
    };
    service->notifyObserver("t", "a", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"o1:t:a", "o2:t:a"}));
}

TEST_F(ObserverServiceDataTest, AnObserverAddedDuringAPassWaitsForTheNext) {
    service->registerObserver("t", &o1);
    // o2 joins while "a" is being delivered, so its first call is for "b".
    o1.action = [&] { service->registerObserver("t", &o2); };
    service->notifyObserver("t", "a", nullptr);
    o1.action = nullptr;
    service->notifyObserver("t", "b", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"o1:t:a", "o1:t:b", "o2:t:b"}));
}

// With the two tests above, this fixes the rule: a pass covers the observers registered when it
// began and skips those no longer registered when their turn comes. o2 is registered again by its
// turn, so it gets "a".
TEST_F(ObserverServiceDataTest, AnObserverRemovedAndAddedAgainDuringAPassIsStillCalled) {
    service->registerObserver("t", &o1);
    service->registerObserver("t", &o2);
    o1.action = [&] {
        service->removeObserver("t", &o2);
        service->registerObserver("t", &o2);
    };
    service->notifyObserver("t", "a", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"o1:t:a", "o2:t:a"}));
}

TEST_F(ObserverServiceDataTest, NullTopicsAndObserversAreIgnored) {
    service->registerObserver(String(), &o1);
    service->registerObserver("t", nullptr);
    service->notifyObserver(String(), "a", nullptr);
    service->removeObserver(String(), &o1);
    // The null observer registered for "t" must not be called here.
    service->notifyObserver("t", "b", nullptr);
    EXPECT_TRUE(log.empty());
}

class RecordingBookmarkletObserver : public ObserverBookmarklet {
public:
    void observe(const String& topic, Bookmarklet* bookmarklet) override {
        topics.push_back(narrow(topic));
        seen.push_back(bookmarklet);
    }
    // Both vectors grow by one per call, so equal indexes describe the same call.
    std::vector<std::string> topics;
    std::vector<Bookmarklet*> seen;
};

TEST(ObserverServiceBookmarkletTest, DeliversTheBookmarkletToEachObserverOnce) {
    ObserverServiceBookmarklet* service = ObserverServiceBookmarklet::createObserverService();
    EXPECT_EQ(service, ObserverServiceBookmarklet::createObserverService());
    RecordingBookmarkletObserver a, b;
    service->registerObserver("bk", &a);
    service->registerObserver("bk", &b);
    // The repeated registration must not give a second delivery, so a.seen holds the marker once.
    service->registerObserver("bk", &a);
    // The address serves only as a recognizable pointer value. It does not point to a Bookmarklet,
    // so nothing may dereference it.
    auto* marker = reinterpret_cast<Bookmarklet*>(&a);
    service->notifyObserver("bk", marker);
    service->removeObserver("bk", &a);
    // A null bookmarklet is still delivered: b records it as its second entry.
    service->notifyObserver("bk", nullptr);
    service->removeObserver("bk", &b);
    // Nobody is registered any more, so this call must leave both records unchanged.
    service->notifyObserver("bk", marker);

    EXPECT_EQ(a.topics, (std::vector<std::string>{"bk"}));
    EXPECT_EQ(a.seen, (std::vector<Bookmarklet*>{marker}));
    EXPECT_EQ(b.seen, (std::vector<Bookmarklet*>{marker, nullptr}));
}

} // namespace
