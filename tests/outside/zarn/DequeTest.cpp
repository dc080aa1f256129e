/*
 * Checks a ring-buffer Deque and the MessageQueue that passes values between threads. The Deque is
 * tested from two sides: exact slot positions and capacities while it wraps and grows, and a long
 * random run in step with std::deque. A death test covers the size limit. The queue tests send
 * numbered messages from a producer thread, then check how killing and timeouts end a wait.
 */
#include "zarn/Deque.h"
#include "zarn/MessageQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Walks the iterators from front to back, so a wrapped ring comes out in logical order.
template <typename T> std::vector<T> contents(const Deque<T>& deque) {
    return std::vector<T>(deque.begin(), deque.end());
}

TEST(Deque, WrappedContentsMoveToTheEndOfNewStorage) {
    Deque<int> deque;
    // Shift the ring so that it wraps: 16 slots hold 15 elements, starting at slot 10.
    for (int i = 0; i < 10; ++i)
        deque.append(-1);
    // Removing the ten fillers moves the start to slot 10. Of the next elements, 0 to 5 then take
    // slots 10 to 15, and 6 to 14 wrap into slots 0 to 8.
    for (int i = 0; i < 10; ++i)
        deque.removeFirst();
    for (int i = 0; i < 15; ++i)
        deque.append(i);
    ASSERT_EQ(deque.capacity(), 16u);
    int* slots = &deque.first() - 10;
    EXPECT_EQ(slots[0], 6); // the wrapped part sits at the start of the storage

    deque.append(15); // full: grows to 16 + 4 + 1
    EXPECT_EQ(deque.capacity(), 21u);
    // The growth may have moved the storage, so the base is worked out anew. Element 15 went into
    // slot 9, and 9 back from it is slot 0, where 6 still lies.
    slots = &deque.last() - 15 + 6; // [0, 6) stay put, [10, 16) move to [15, 21)
    EXPECT_EQ(slots[0], 6);
    EXPECT_EQ(&deque.first(), slots + 15);
    std::vector<int> expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back(i);
    EXPECT_EQ(contents(deque), expected);

    // Capacities follow the Vector rule.
    const size_t growth[] = {27, 34, 43, 54};
    // Each capacity c becomes c + c / 4 + 1: 21 + 5 + 1 = 27, then 27 + 6 + 1 = 34.
    for (size_t capacity : growth) {
        size_t before = deque.capacity();
        while (deque.capacity() == before)
            deque.prepend(0);
        EXPECT_EQ(deque.capacity(), capacity);
        EXPECT_EQ(deque.size(), before); // grown only when every slot but one was taken
    }
}

TEST(Deque, AgreesWithTheStandardDeque) {
    // The fixed seed gives the same operations on every run, so a failure can be repeated.
    std::mt19937 random(5);
    Deque<std::string> deque;
    std::deque<std::string> oracle;
    for (int i = 0; i < 20000; ++i) {
        std::string value = std::to_string(i) + std::string(random() % 30, 'q');
        // Four of the seven cases add and three remove, so the deques tend to grow, by about one
        // element in seven steps, and pass through many capacities.
        switch (random() % 7) {
        case 0:
        case 1:
            deque.append(value);
            oracle.push_back(value);
            break;
        case 2:
            deque.prepend(value);
            oracle.push_front(value);
            break;
        case 3:
            if (!oracle.empty()) {
                ASSERT_EQ(deque.takeFirst(), oracle.front());
                oracle.pop_front();
            }
            break;
        case 4:
            if (!oracle.empty()) {
                ASSERT_EQ(deque.takeLast(), oracle.back());
                oracle.pop_back();
            }
            break;
        case 5:
            if (!oracle.empty()) {
                size_t at = random() % oracle.size();
                auto it = deque.begin();
                for (size_t k = 0; k < at; ++k)
                    ++it;
                // Removal at a random place closes a gap in the middle of the ring. The iterator
                // is not used again, as each round starts from begin().
                deque.remove(it);
                oracle.erase(oracle.begin() + at);
            }
            break;
        case 6:
            // The argument refers into the deque's own storage, so growing must not lose the value
            // before it is copied.
            if (!oracle.empty())
                deque.append(deque.first()); // an element of its own, maybe while full
            if (!oracle.empty())
                oracle.push_back(oracle.front());
            break;
        }
        ASSERT_EQ(deque.size(), oracle.size());
    }
    EXPECT_EQ(contents(deque), std::vector<std::string>(oracle.begin(), oracle.end()));
    Deque<std::string> copy(deque);
    EXPECT_EQ(contents(copy), contents(deque));
    // Finds the first match, which may lie ahead of the last element when values repeat.
    auto found = copy.findIf([&](const std::string& s) { return s == oracle.back(); });
    EXPECT_TRUE(found != copy.end());
    size_t slots = copy.capacity();
    // removeAll keeps the slots for reuse, while clear below gives the storage up and leaves
    // capacity 0.
    copy.removeAll();
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(copy.capacity(), slots);
    copy.append(std::string("again"));
    EXPECT_EQ(contents(copy), std::vector<std::string>{"again"});
    copy.clear();
    EXPECT_EQ(copy.capacity(), 0u);
}

TEST(DequeDeathTest, StopsPastFourGigabytes) {
    struct Block {
        unsigned char bytes[1u << 28];
    };
    // The statement runs in a child process, which is expected to die with this message. 16 * 2^28
    // is 4294967296, one more than the limit.
    EXPECT_DEATH(
        {
            // 16 slots of 2^28 bytes: one byte past the limit, stopped before allocating.
            auto* block = static_cast<Block*>(fastMalloc(sizeof(Block)));
            Deque<Block> huge;
            huge.append(*block);
        },
        "Deque: capacity would pass 4294967295 bytes");
}

TEST(MessageQueue, CrossThreadDeliveryInOrderAndKill) {
    MessageQueue<int> queue;
    constexpr int count = 5000;
    std::thread producer([&] {
        for (int i = 1; i <= count; ++i)
            queue.append(i);
    });
    int expected = 1, message = 0;
    // The count is tested first, so the loop does not wait for a message after the last one.
    while (expected <= count && queue.waitForMessage(message)) {
        ASSERT_EQ(message, expected);
        ++expected;
    }
    producer.join();
    EXPECT_EQ(expected, count + 1);
    EXPECT_FALSE(queue.tryGetMessage(message));
    // The result tells whether the queue was empty before the append: true for 7, false for 8.
    EXPECT_TRUE(queue.appendAndCheckEmpty(7));
    EXPECT_FALSE(queue.appendAndCheckEmpty(8));

    // A waiter blocked on an empty queue wakes when it is killed; a killed queue yields nothing
    // to readers, while its owner can still empty it.
    MessageQueue<int> idle;
    std::thread waiter([&] {
        int unused;
        EXPECT_FALSE(idle.waitForMessage(unused));
    });
    // The kill may come before or after the waiter blocks; in both cases the wait has to return
    // false, or join would hang.
    idle.kill();
    waiter.join();
    EXPECT_TRUE(idle.killed());
    queue.kill();
    EXPECT_FALSE(queue.tryGetMessage(message));
    EXPECT_FALSE(queue.waitForMessage(message));
    // Killing does not discard messages: 7 is still at the front.
    EXPECT_TRUE(queue.tryGetMessageIgnoringKilled(message));
    EXPECT_EQ(message, 7);
}

TEST(MessageQueue, TimedWaitGivesUp) {
    MessageQueue<int> queue;
    int message = 0;
    EXPECT_EQ(queue.waitForMessageTimed(message, 0.0), MessageQueueTimeout);
    queue.prepend(3);
    // The same time of 0.0 succeeds once a message is there, so a waiting message takes precedence
    // over the timeout.
    EXPECT_EQ(queue.waitForMessageTimed(message, 0.0), MessageQueueMessageReceived);
    EXPECT_EQ(message, 3);
}

} // namespace
