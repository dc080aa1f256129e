// Message-port channels: notification on the empty-to-non-empty change, order, close and
// disentangle, transferred channels, the locally entangled port, and two threads posting and
// receiving at once (run this suite under ThreadSanitizer too).

#include "platform/MessagePortChannel.h"
#include "core/platform/MessagePort.h"
#include "core/platform/ScriptExecutionContext.h"
#include "platform/PlatformMessagePortChannel.h"
#include "platform/ThreadGlobalData.h"
#include "platform/text/CString.h"
#include "tests/support/TestStrings.h"
#include "zarn/Threading.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Tessaron;

namespace {

using TestStrings::narrow;

using EventData = MessagePortChannel::EventData;

// Counts the wake-ups its ports ask for and lets a thread wait for them.
class TestContext : public ScriptExecutionContext {
public:
    // The flag only sets what isDocument() answers; the test of locally entangled ports depends on
    // it.
    explicit TestContext(bool document = false) : m_document(document) {}

    bool isDocument() const override { return m_document; }

    // In the threaded tests this can run on the other port's thread while the owner waits or reads
    // the count, so both fields change under the mutex.
    void processMessagePortMessagesSoon() override {
        MutexLocker locker(m_mutex);
        ++m_notifications;
        m_pending = true;
        m_condition.signal();
    }

    int notifications() {
        MutexLocker locker(m_mutex);
        return m_notifications;
    }

    // The flag remembers a wake-up that came before the wait began, so it is not lost, and the
    // loop absorbs spurious wake-ups. Several wake-ups collapse into one, so the caller must drain
    // its whole queue after each return.
    void waitForMessages() {
        MutexLocker locker(m_mutex);
        while (!m_pending)
            m_condition.wait(m_mutex);
        m_pending = false;
    }

private:
    bool m_document;
    Mutex m_mutex;
    ThreadCondition m_condition;
    int m_notifications = 0;
    bool m_pending = false;
};

// Ownership of the optional channel passes into the message. The port must still have a channel,
// because it is used without a null check.
void post(MessagePort* port, const String& text, PassOwnPtr<MessagePortChannel> channel = nullptr) {
    port->channel()->postMessageToRemote(EventData::create(text, channel));
}

// The texts of every message waiting for the port.
std::vector<std::string> receiveAll(MessagePort* port) {
    std::vector<std::string> texts;
    // One slot serves the whole loop, so each new message replaces the previous one. A channel
    // carried by a message is not taken out here, so it goes with its message.
    OwnPtr<EventData> message;
    while (port->channel()->tryGetMessageFromRemote(message))
        texts.push_back(narrow(message->message()));
    return texts;
}

// A closed channel end takes nothing and cannot be entangled again.
bool isClosed(MessagePortChannel* channel) {
    // The test for closed is that the platform channel no longer has a peer.
    return !channel->channel()->entangledChannel();
}

class MessagePortChannelTest : public ::testing::Test {
protected:
    MessagePortChannelTest()
        : port1(MessagePort::create(&context1)), port2(MessagePort::create(&context2)) {
        MessagePortChannel::createChannel(port1, port2);
    }

    // The contexts are declared before the ports so that they are built first and destroyed last;
    // the ports are created with pointers to them.
    TestContext context1, context2;
    RefPtr<MessagePort> port1, port2;
};

TEST_F(MessagePortChannelTest, ThreePostsNotifyOnceAndArriveInOrder) {
    ASSERT_TRUE(port1->channel() && port2->channel());
    EXPECT_FALSE(port2->channel()->hasPendingActivity());
    post(port1.get(), "one");
    post(port1.get(), "two");
    post(port1.get(), "three");
    // Only "one" found the queue empty. "two" and "three" joined a queue that already had a
    // message, so they caused no further wake-up.
    EXPECT_EQ(context2.notifications(), 1);
    EXPECT_EQ(context1.notifications(), 0);
    EXPECT_TRUE(port2->channel()->hasPendingActivity());
    // Pending activity belongs to the receiving side: port1 posted three messages but has none to
    // read.
    EXPECT_FALSE(port1->channel()->hasPendingActivity());

    EXPECT_EQ(receiveAll(port2.get()), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(port2->channel()->hasPendingActivity());

    // Empty again: the next post notifies again.
    post(port1.get(), "four");
    EXPECT_EQ(context2.notifications(), 2);
    EXPECT_EQ(receiveAll(port2.get()), (std::vector<std::string>{"four"}));
}

TEST_F(MessagePortChannelTest, TheMessageTextIsACopyOfItsOwn) {
    String text = "shared";
    post(port1.get(), text);
    OwnPtr<EventData> message;
    ASSERT_TRUE(port2->channel()->tryGetMessageFromRemote(message));
    EXPECT_EQ(message->message(), text);
    // Equal text in a different body shows that the message does not share the sender's string.
    EXPECT_NE(message->message().impl(), text.impl());
    // The local variable holds the only reference, so the message, which is still alive here,
    // keeps none to the sender's body.
    EXPECT_TRUE(text.impl()->hasOneRef());
}

// Each direction has its own queue: a port never reads back what it posted itself, even when both
// have posted before either reads.
TEST_F(MessagePortChannelTest, EachPortReadsWhatTheOtherPosts) {
    post(port1.get(), "to two");
    post(port2.get(), "to one");
    EXPECT_EQ(receiveAll(port1.get()), (std::vector<std::string>{"to one"}));
    EXPECT_EQ(receiveAll(port2.get()), (std::vector<std::string>{"to two"}));
}

TEST_F(MessagePortChannelTest, AfterCloseNothingIsTakenButEarlierMessagesArrive) {
    post(port1.get(), "before");
    // Closing one end closes both, as the next two checks show, but "before" is already queued for
    // port2 and must stay readable.
    port1->close();
    EXPECT_TRUE(isClosed(port1->channel()));
    EXPECT_TRUE(isClosed(port2->channel()));

    // A message the closed end refuses is deleted with the channel it carries, which closes
    // that channel.
    RefPtr<MessagePort> port3 = MessagePort::create(&context1);
    RefPtr<MessagePort> port4 = MessagePort::create(&context2);
    MessagePortChannel::createChannel(port3, port4);
    // The end taken from port3 is now owned by a message that port1's closed channel refuses.
    // Deleting that message destroys the end, which port4 sees as a close.
    post(port1.get(), "after", port3->disentangle());
    EXPECT_TRUE(isClosed(port4->channel()));

    EXPECT_FALSE(port1->channel()->entangleIfOpen(port1.get()));
    EXPECT_FALSE(port2->channel()->entangleIfOpen(port2.get()));
    // The single wake-up came from "before"; the refused "after" must not add one.
    EXPECT_EQ(context2.notifications(), 1);
    EXPECT_EQ(receiveAll(port2.get()), (std::vector<std::string>{"before"}));

    // Closing again, from either side, changes nothing.
    port1->close();
    port2->close();
    EXPECT_TRUE(isClosed(port2->channel()));
}

TEST_F(MessagePortChannelTest, APortLeftOutOfAClosedChannelKeepsNoEnd) {
    RefPtr<MessagePort> late = MessagePort::create(&context1);
    // disentangle() hands the end to the caller, so it can be closed while no port holds it.
    // Entangling the new port with that closed end must then leave the port without a channel.
    OwnPtr<MessagePortChannel> end = port1->disentangle();
    end->close();
    late->entangle(end.release());
    EXPECT_EQ(late->channel(), nullptr);
}

TEST_F(MessagePortChannelTest, DisentangleStopsNotificationsToThePort) {
    EXPECT_TRUE(port1->channel()->isConnectedTo(port2.get()));
    EXPECT_TRUE(port2->channel()->isConnectedTo(port1.get()));
    OwnPtr<MessagePortChannel> end = port1->disentangle();
    // The connection is judged by the port at the far end. port2 no longer sees port1 there, while
    // the detached end still sees port2.
    EXPECT_FALSE(port2->channel()->isConnectedTo(port1.get()));
    EXPECT_TRUE(end->isConnectedTo(port2.get()));

    // Messages still queue for the end, without telling anyone until a port takes it.
    post(port2.get(), "queued");
    EXPECT_EQ(context1.notifications(), 0);
    EXPECT_TRUE(end->hasPendingActivity());

    TestContext context3;
    RefPtr<MessagePort> port3 = MessagePort::create(&context3);
    port3->entangle(end.release());
    ASSERT_NE(port3->channel(), nullptr);
    EXPECT_TRUE(port2->channel()->isConnectedTo(port3.get()));
    // Draining here matters for the count below: "next" must find an empty queue to cause a
    // wake-up. The expected total of 1 also shows that entangling port3 while "queued" was waiting
    // did not notify context3.
    EXPECT_EQ(receiveAll(port3.get()), (std::vector<std::string>{"queued"}));
    post(port2.get(), "next");
    EXPECT_EQ(context3.notifications(), 1);
}

TEST_F(MessagePortChannelTest, ATransferredChannelWorksFromItsNewPort) {
    TestContext context3, context4;
    RefPtr<MessagePort> port3 = MessagePort::create(&context3);
    RefPtr<MessagePort> port4 = MessagePort::create(&context4);
    MessagePortChannel::createChannel(port3, port4);

    post(port1.get(), "here is port3", port3->disentangle());
    // After this, the queued message is the only owner of the end that port3 had.
    port3 = nullptr;
    OwnPtr<EventData> message;
    ASSERT_TRUE(port2->channel()->tryGetMessageFromRemote(message));
    TestContext context5;
    RefPtr<MessagePort> port5 = MessagePort::create(&context5);
    // message->channel() gives up the end carried by the message, and port5 takes it over. port4
    // stays entangled throughout and needs no change.
    port5->entangle(message->channel());
    ASSERT_NE(port5->channel(), nullptr);

    post(port5.get(), "from the new port");
    EXPECT_EQ(context4.notifications(), 1);
    EXPECT_EQ(receiveAll(port4.get()), (std::vector<std::string>{"from the new port"}));
}

TEST_F(MessagePortChannelTest, AnUnreadTransferredChannelClosesWithItsMessage) {
    RefPtr<MessagePort> port3 = MessagePort::create(&context1);
    RefPtr<MessagePort> port4 = MessagePort::create(&context2);
    MessagePortChannel::createChannel(port3, port4);
    post(port1.get(), "unread", port3->disentangle());
    // While the message is queued, the end inside it is alive, so port4 is still open.
    EXPECT_FALSE(isClosed(port4->channel()));

    // Both ports go: the queue goes with its last end, and the message with the queue.
    port1 = nullptr;
    // Dropping port1 alone does not free the queue, because port2's end still uses it.
    port2 = nullptr;
    EXPECT_TRUE(isClosed(port4->channel()));
}

TEST_F(MessagePortChannelTest, AMessageReplacedInTheSlotIsDeleted) {
    RefPtr<MessagePort> port3 = MessagePort::create(&context1);
    RefPtr<MessagePort> port4 = MessagePort::create(&context2);
    MessagePortChannel::createChannel(port3, port4);
    post(port1.get(), "first", port3->disentangle());
    // This message carries no channel, so whatever happens to port4 comes from losing "first".
    post(port1.get(), "second");
    OwnPtr<EventData> slot;
    ASSERT_TRUE(port2->channel()->tryGetMessageFromRemote(slot));
    // Taking "second" overwrites the slot that owned "first". Its channel was never taken out, so
    // it is destroyed with the message and port4 closes.
    ASSERT_TRUE(port2->channel()->tryGetMessageFromRemote(slot));
    EXPECT_EQ(narrow(slot->message()), "second");
    EXPECT_TRUE(isClosed(port4->channel()));
}

// The remote port is returned when its context is the one asked about, or when both contexts are
// documents. Thus document1 matches document2, but worker1 does not match worker2, and a null
// context matches only null.
TEST(MessagePortLocalTest, TheLocallyEntangledPortSharesTheContextOrIsADocumentToo) {
    TestContext worker1, worker2, document1(true), document2(true);
    struct Case {
        ScriptExecutionContext* remote;
        const ScriptExecutionContext* asked;
        bool found;
    } cases[] = {
        {&worker1, &worker1, true},     {&worker1, &worker2, false},
        {&document1, &document2, true}, {&document1, &worker1, false},
        {&worker1, &document1, false},  {&document1, nullptr, false},
        {nullptr, &document1, false},   {nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        // The local port's context stays the same in every row, so only the remote context and the
        // context asked about decide the result.
        RefPtr<MessagePort> local = MessagePort::create(&worker1);
        RefPtr<MessagePort> remote = MessagePort::create(c.remote);
        MessagePortChannel::createChannel(local, remote);
        // The streamed value is the row's index in the table, to identify a failing case.
        EXPECT_EQ(local->channel()->locallyEntangledPort(c.asked), c.found ? remote.get() : nullptr)
            << (&c - cases);
        local->close();
        // Once closed, the port has no peer to return, even in rows that matched before.
        EXPECT_EQ(local->channel()->locallyEntangledPort(c.asked), nullptr);
    }
}

// A null port on either side must leave the other port without a channel, rather than with an end
// that leads nowhere.
TEST(MessagePortCreateTest, ANullPortGetsNoChannel) {
    TestContext context;
    RefPtr<MessagePort> port = MessagePort::create(&context);
    MessagePortChannel::createChannel(port, nullptr);
    MessagePortChannel::createChannel(nullptr, port);
    EXPECT_EQ(port->channel(), nullptr);
}

// Each thread owns one port, posts to the other and reads what the other posts.
void exchange(MessagePort* port, TestContext* context, const char* prefix, const char* peer,
              int count, std::vector<std::string>* problems) {
    int sent = 0, received = 0;
    while (sent < count || received < count) {
        // Post a few, then read whatever has come.
        for (int i = 0; i < 3 && sent < count; ++i, ++sent)
            post(port, String::format("%s%d", prefix, sent));
        // A thread waits only after sending all its own messages, so the two cannot sleep while
        // each still owes the other a post. A wake-up left over from messages already read just
        // causes one empty pass.
        if (sent == count && received < count)
            context->waitForMessages();
        OwnPtr<EventData> message;
        // The queue must be drained completely, since a wake-up comes only when it goes from empty
        // to non-empty. Waiting with a message left behind could block forever.
        while (port->channel()->tryGetMessageFromRemote(message)) {
            // Both sides number from 0, so the next text is known: after "b0" and "b1", received
            // is 2 and "b2" is expected. A mismatch is recorded and the loop goes on.
            std::string expected = peer + std::to_string(received++);
            if (narrow(message->message()) != expected)
                problems->push_back(narrow(message->message()) + " for " + expected);
        }
    }
}

// The engine's process-wide data is built by the main thread before any other thread touches a
// string, as the engine's start-up does; otherwise two workers could race to build it.
class MessagePortThreadTest : public ::testing::Test {
protected:
    void SetUp() override { threadGlobalData(); }
};

TEST_F(MessagePortThreadTest, TwoThreadsPostAndReceiveInOrder) {
    constexpr int count = 20000;
    TestContext context1, context2;
    RefPtr<MessagePort> port1 = MessagePort::create(&context1);
    RefPtr<MessagePort> port2 = MessagePort::create(&context2);
    MessagePortChannel::createChannel(port1, port2);

    // Each thread writes only to its own vector, and the main thread reads them after both joins,
    // so they need no lock.
    std::vector<std::string> problems1, problems2;
    // The threads get raw pointers; the ports and contexts in this scope outlive them because of
    // the joins below.
    std::thread one(exchange, port1.get(), &context1, "a", "b", count, &problems1);
    std::thread two(exchange, port2.get(), &context2, "b", "a", count, &problems2);
    one.join();
    two.join();

    // front() is evaluated only when the check fails, that is, when the vector has an element.
    EXPECT_TRUE(problems1.empty()) << problems1.front();
    EXPECT_TRUE(problems2.empty()) << problems2.front();
    // The exact number depends on scheduling: at least the first arrival notifies, and each of the
    // 20000 posts can notify at most once.
    EXPECT_GE(context1.notifications(), 1);
    EXPECT_LE(context1.notifications(), count);
    EXPECT_FALSE(port1->channel()->hasPendingActivity());
    EXPECT_FALSE(port2->channel()->hasPendingActivity());
}

TEST_F(MessagePortThreadTest, ClosingWhileTheOtherThreadPostsLosesNoOrder) {
    // New ports in each round give the close 20 chances to fall at different points in the
    // posting.
    for (int round = 0; round < 20; ++round) {
        TestContext context1, context2;
        RefPtr<MessagePort> port1 = MessagePort::create(&context1);
        RefPtr<MessagePort> port2 = MessagePort::create(&context2);
        MessagePortChannel::createChannel(port1, port2);

        // The poster is not told about the close; its later posts are refused and dropped.
        std::thread poster([&] {
            for (int i = 0; i < 2000; ++i)
                post(port1.get(), String::number(i));
        });
        std::thread closer([&] {
            std::vector<std::string> got = receiveAll(port2.get());
            port2->close();
            // Messages can arrive between the first drain and the close, and they stay readable.
            // If the first drain gets 0 to 57 and 60 is the last one accepted, this one gets 58 to
            // 60.
            std::vector<std::string> rest = receiveAll(port2.get());
            got.insert(got.end(), rest.begin(), rest.end());
            // Whatever arrived is a gap-free start of what was posted.
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i], std::to_string(i));
        });
        poster.join();
        closer.join();
        EXPECT_TRUE(isClosed(port1->channel()));
        // The second drain ran after the close, so nothing may have been queued since, although
        // the poster may have gone on.
        EXPECT_TRUE(receiveAll(port2.get()).empty());
    }
}

} // namespace
