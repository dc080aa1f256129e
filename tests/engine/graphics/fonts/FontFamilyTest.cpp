/*
 * Exercises a list of font family names whose head is a plain value and whose later entries are
 * reference-counted nodes. The tests build lists with makeList() or by hand, then read refCount()
 * to see who shares the tail: copying a head adds a reference to the second node, and assigning
 * over that head drops it. Comparison by names and the release of very long chains are covered
 * too.
 */
#include "graphics/fonts/FontFamily.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace Tessaron {
namespace {

// Returns the head by value; the second and later names become nodes linked behind it, with last
// marking the current end.
FontFamily makeList(std::initializer_list<const char*> names) {
    FontFamily list;
    FontFamily* last = &list;
    bool first = true;
    for (const char* name : names) {
        if (first) {
            list.setFamily(name);
            first = false;
            continue;
        }
        Zarn::RefPtr<SharedFontFamily> node = SharedFontFamily::create();
        node->setFamily(name);
        // release() empties node as it hands over the reference, so the raw pointer must be taken
        // first. The list then keeps the node alive while last points at it.
        SharedFontFamily* raw = node.get();
        last->appendFamily(node.release());
        last = raw;
    }
    return list;
}

TEST(FontFamily, CopiesShareTheTail) {
    FontFamily a = makeList({"serif", "sans", "mono"});
    const auto* tail = static_cast<const SharedFontFamily*>(a.next());
    EXPECT_EQ(tail->refCount(), 1);
    {
        FontFamily b = a;
        EXPECT_EQ(b.next(), tail);
        EXPECT_EQ(tail->refCount(), 2);
        const FontFamily& self = b;
        b = self; // self-assignment keeps everything
        EXPECT_EQ(tail->refCount(), 2);
        EXPECT_EQ(b.family(), "serif");
    }
    EXPECT_EQ(tail->refCount(), 1);
    EXPECT_EQ(a.next()->next()->family(), "mono");
}

TEST(FontFamily, Equality) {
    FontFamily twoFamilies = makeList({"serif", "sans"});
    FontFamily sharedTail = twoFamilies;
    sharedTail.setFamily("serif");
    struct Case {
        const char* what;
        FontFamily a;
        FontFamily b;
        bool equal;
    };
    const Case cases[] = {
        {"shared tail", twoFamilies, sharedTail, true},
        {"same names, own nodes", twoFamilies, makeList({"serif", "sans"}), true},
        {"first family alone", twoFamilies, makeList({"serif"}), false},
        {"longer", twoFamilies, makeList({"serif", "sans", "mono"}), false},
        {"other first name", twoFamilies, makeList({"Serif", "sans"}), false},
        {"other second name", twoFamilies, makeList({"serif", "mono"}), false},
        {"both empty", FontFamily(), FontFamily(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Checked both ways round, because lists of different length must differ whichever one
        // ends first.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(FontFamily, ReleasingALongListDoesNotRecurse) {
    // Deep enough to overflow the stack if each node released the next from its destructor.
    FontFamily list;
    list.setFamily("first");
    Zarn::RefPtr<SharedFontFamily> head;
    for (int i = 0; i < 300000; ++i) {
        Zarn::RefPtr<SharedFontFamily> node = SharedFontFamily::create();
        if (head)
            node->appendFamily(head.release());
        head = node;
    }
    list.appendFamily(head.release());
    FontFamily copy = list;
    list = FontFamily(); // the copy still holds the chain
    EXPECT_EQ(static_cast<const SharedFontFamily*>(copy.next())->refCount(), 1);
    // The last reference to the chain goes here, so this line frees all 300000 nodes.
    copy = FontFamily();
}

TEST(FontFamily, ReleaseStopsAtANodeStillShared) {
    FontFamily tail = makeList({"a", "b", "c"});
    FontFamily list;
    list.setFamily("z");
    Zarn::RefPtr<SharedFontFamily> middle =
        const_cast<SharedFontFamily*>(static_cast<const SharedFontFamily*>(tail.next()));
    list.appendFamily(middle);
    // The three holders are tail, list and middle itself. Clearing list may take away only its own
    // reference, so "c" must stay linked.
    EXPECT_EQ(middle->refCount(), 3);
    list = FontFamily();
    EXPECT_EQ(middle->refCount(), 2);
    EXPECT_EQ(middle->next()->family(), "c");
}

} // namespace
} // namespace Tessaron
