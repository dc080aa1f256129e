#include "zarn/RefPtr.h"
#include "zarn/OwnArrayPtr.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassOwnPtr.h"
#include "zarn/RefCounted.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Counts live objects, so every test can check that nothing leaked and nothing died twice.
struct Tracked {
    static int& live() {
        static int count = 0;
        return count;
    }
    Tracked() { ++live(); }
    ~Tracked() { --live(); }
};

struct Node : RefCounted<Node>, Tracked {
    static PassRefPtr<Node> create() { return adoptRef(new Node); }
    virtual ~Node() = default;
    RefPtr<Node> child;
};

struct Derived : Node {};

struct Shared : ThreadSafeShared<Shared>, Tracked {};

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override { Tracked::live() = 0; }
    void TearDown() override { EXPECT_EQ(Tracked::live(), 0) << "objects leaked or died twice"; }
};

PassRefPtr<Node> passThrough(PassRefPtr<Node> p) {
    return p;
}

TEST_F(PointerTest, AdoptionTakesTheFirstReferenceWithoutCounting) {
    RefPtr<Node> a = Node::create();
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_TRUE(a->hasOneRef());

    // A chain of hand-overs moves the one reference along.
    RefPtr<Node> b = passThrough(passThrough(a.release()));
    EXPECT_FALSE(a);
    EXPECT_EQ(b->refCount(), 1);

    PassRefPtr<Node> p = b;
    EXPECT_EQ(b->refCount(), 2);
    PassRefPtr<Node> q = p; // copying a PassRefPtr steals
    EXPECT_FALSE(p);
    EXPECT_EQ(q.get(), b.get());
    EXPECT_EQ(b->refCount(), 2);

    Node* raw = q.releaseRef();
    EXPECT_FALSE(q);
    EXPECT_EQ(raw->refCount(), 2);
    raw->deref();
    EXPECT_EQ(b->refCount(), 1);
}

TEST_F(PointerTest, CopiesAssignmentsAndClearCount) {
    RefPtr<Node> a = Node::create();
    {
        RefPtr<Node> b = a;
        RefPtr<Node> c;
        c = b;
        EXPECT_EQ(a->refCount(), 3);
        RefPtr<Node> d = std::move(c);
        EXPECT_FALSE(c);
        EXPECT_EQ(a->refCount(), 3);
        b.clear();
        EXPECT_EQ(a->refCount(), 2);
    }
    EXPECT_EQ(a->refCount(), 1);

    Node* raw = a.get();
    RefPtr<Node> e = raw; // from a raw pointer counts
    EXPECT_EQ(raw->refCount(), 2);
    e = nullptr;
    EXPECT_EQ(raw->refCount(), 1);

    a = nullptr;
    EXPECT_EQ(Tracked::live(), 0);
}

TEST_F(PointerTest, AssignmentToSelfKeepsTheObject) {
    RefPtr<Node> a = Node::create();
    RefPtr<Node>& alias = a;
    a = alias;
    EXPECT_EQ(a->refCount(), 1);
    a = a.get();
    EXPECT_EQ(a->refCount(), 1);
    a = std::move(alias);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->refCount(), 1);

    PassRefPtr<Node> p = Node::create();
    PassRefPtr<Node>& palias = p;
    p = palias;
    ASSERT_TRUE(p);
    EXPECT_EQ(p->refCount(), 1);
}

TEST_F(PointerTest, AssigningAnObjectOnlyTheOldOneKeepsAlive) {
    // parent holds the only reference to child; replacing parent by child must count the child
    // before the parent (and with it the child's last other reference) goes.
    RefPtr<Node> p = Node::create();
    p->child = Node::create();
    p = p->child;
    ASSERT_TRUE(p);
    EXPECT_EQ(p->refCount(), 1);
    EXPECT_EQ(Tracked::live(), 1);

    p->child = Node::create();
    p = p->child.release();
    EXPECT_EQ(p->refCount(), 1);
    EXPECT_EQ(Tracked::live(), 1);
}

TEST_F(PointerTest, ComparisonsAndConversions) {
    RefPtr<Derived> d = adoptRef(new Derived);
    RefPtr<Node> n = d;
    EXPECT_EQ(d->refCount(), 2);
    EXPECT_TRUE(n == d);
    EXPECT_TRUE(n == d.get());
    EXPECT_TRUE(d.get() == n);
    EXPECT_FALSE(n != d);
    EXPECT_FALSE(n == nullptr);
    RefPtr<Derived> back = static_pointer_cast<Derived>(n);
    EXPECT_EQ(d->refCount(), 3);
    PassRefPtr<Node> pn = d;
    EXPECT_TRUE(pn == n);
    EXPECT_TRUE(pn == d.get());
    EXPECT_EQ(d->refCount(), 4);

    RefPtr<Node> empty;
    EXPECT_TRUE(!empty);
    EXPECT_TRUE(empty == nullptr);
    PassRefPtr<Node> nothing = empty;
    EXPECT_FALSE(nothing);
}

PassRefPtr<Node> noNode() {
    return 0;
}
PassOwnPtr<Tracked> noTracked() {
    return 0;
}

// Callers write 0 and nullptr for the null pointer alike; neither may be ambiguous.
TEST_F(PointerTest, NullLiteralsMeanNull) {
    RefPtr<Node> r = 0;
    RefPtr<Node> n = nullptr;
    r = Node::create();
    r = 0;
    EXPECT_TRUE(r == 0);
    EXPECT_TRUE(nullptr == n);
    EXPECT_FALSE(noNode());
    PassRefPtr<Node> p = 0;
    p = nullptr;
    EXPECT_TRUE(p == nullptr);

    OwnPtr<Tracked> o(0);
    o = noTracked();
    o = 0;
    EXPECT_TRUE(o == 0);
    OwnArrayPtr<int> a(0);
    a = nullptr;
    EXPECT_TRUE(a == nullptr);
}

TEST_F(PointerTest, HashTableDeletedValueIsNotCounted) {
    RefPtr<Node> deleted(HashTableDeletedValue);
    EXPECT_TRUE(deleted.isHashTableDeletedValue());
    EXPECT_FALSE(RefPtr<Node>().isHashTableDeletedValue());
    (void)deleted.release().leakRef(); // must not be dereferenced or counted
}

TEST_F(PointerTest, ThreadSafeSharedCountsAcrossThreads) {
    RefPtr<Shared> s = adoptRef(new Shared);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([raw = s.get()] {
            for (int i = 0; i < 10000; ++i) {
                RefPtr<Shared> local = raw;
                RefPtr<Shared> copy = local;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(s->refCount(), 1);
    s = nullptr;
}

PassOwnPtr<Tracked> makeTracked() {
    return adoptPtr(new Tracked);
}

TEST_F(PointerTest, OwnPtrHandsOverAndDeletesOnce) {
    OwnPtr<Tracked> a = makeTracked();
    Tracked* raw = a.get();
    EXPECT_EQ(Tracked::live(), 1);

    OwnPtr<Tracked> b = a.release();
    EXPECT_FALSE(a);
    EXPECT_EQ(b.get(), raw);

    PassOwnPtr<Tracked> p = b.release();
    PassOwnPtr<Tracked> q = p; // steals
    EXPECT_FALSE(p);
    EXPECT_EQ(q.get(), raw);
    EXPECT_EQ(Tracked::live(), 1);

    OwnPtr<Tracked> c = std::move(b); // empty move
    EXPECT_FALSE(c);
    c = q;
    EXPECT_EQ(c.get(), raw);

    c.set(new Tracked); // deletes the old one
    EXPECT_EQ(Tracked::live(), 1);
    Tracked* leaked = c.leakPtr();
    EXPECT_FALSE(c);
    delete leaked;

    {
        PassOwnPtr<Tracked> untaken = makeTracked();
        EXPECT_EQ(Tracked::live(), 1);
    }
    EXPECT_EQ(Tracked::live(), 0);

    OwnPtr<Tracked> s1 = makeTracked();
    OwnPtr<Tracked> s2;
    s1.swap(s2);
    EXPECT_FALSE(s1);
    EXPECT_TRUE(s2);
}

TEST_F(PointerTest, OwnArrayPtrDeletesTheWholeArray) {
    OwnArrayPtr<Tracked> a(new Tracked[5]);
    EXPECT_EQ(Tracked::live(), 5);
    a.set(new Tracked[2]);
    EXPECT_EQ(Tracked::live(), 2);
    OwnArrayPtr<Tracked> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(&b[1], b.get() + 1);
    b.clear();
    EXPECT_EQ(Tracked::live(), 0);
}

} // namespace
