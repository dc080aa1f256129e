// Render child list operations chosen by the bytes on a small render tree: appends, inserts
// before children (inside anonymous blocks, in other lists, or detached) and removals (of
// children and of renderers that are not), then destroyLeftoverChildren on every container.
// After every step each list's first and last links and every sibling and parent link agree,
// and at the end the arena holds no renderer.
#include "FuzzBytes.h"

#include "support/RenderFixture.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

using namespace Tessaron;

void checkLinks(RenderObject* owner) {
    RenderObject* first = owner->firstChild();
    RenderObject* last = owner->lastChild();
    check(!first == !last, "render tree: first and last child disagree");
    RenderObject* previous = nullptr;
    for (RenderObject* child = first; child; child = child->nextSibling()) {
        check(child->parent() == owner, "render tree: child with another parent");
        check(child->previousSibling() == previous, "render tree: broken previous link");
        previous = child;
        checkLinks(child);
    }
    check(previous == last, "render tree: last child is not the end of the chain");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes in{data, size};
    RenderFixture::Scene scene;
    // Every renderer made; those without a parent at the end are destroyed by hand.
    std::vector<RenderObject*> all{scene.view()};

    auto containers = [&] {
        std::vector<RenderObject*> found;
        for (RenderObject* o : all) {
            if (o->virtualChildren())
                found.push_back(o);
        }
        return found;
    };
    auto inTree = [&](RenderObject* o) {
        while (o->parent())
            o = o->parent();
        return o == scene.view();
    };
    auto make = [&](uint8_t kind) -> RenderObject* {
        RenderObject* o = nullptr;
        switch (kind % 6) {
        case 0:
            o = scene.anonymous<RenderBlock>(); // an anonymous block, raised through by inserts
            break;
        case 1:
            o = scene.forElement<RenderBlock>("div");
            break;
        case 2:
            o = scene.forElement<RenderInline>("span");
            break;
        case 3:
            o = scene.make<RenderText>(scene.document(), String("t"));
            break;
        case 4:
            o = scene.anonymous<RenderListMarker>();
            break;
        default:
            o = scene.forElement<RenderListItem>("li");
            break;
        }
        uint8_t flags = in.next();
        if (flags & 1)
            o->setStylePosition(RenderObject::AbsolutePosition);
        if (flags & 2)
            o->setStyleFloat(1);
        if (flags & 4)
            o->setVisibility(RenderObject::Hidden);
        if (flags & 8)
            o->createLayer();
        if (flags & 16)
            o->setChildrenInline(true);
        if (flags & 32)
            o->setEverHadLayout(true);
        all.push_back(o);
        return o;
    };

    for (int steps = 0; in.size && steps < 200; ++steps) {
        uint8_t op = in.next();
        std::vector<RenderObject*> owners = containers();
        RenderObject* owner = owners[in.next() % owners.size()];
        RenderObjectChildList* list = owner->virtualChildren();
        RenderObject* other = all[in.next() % all.size()];
        bool full = op & 0x80;
        switch (op % 4) {
        case 0:
            list->appendChildNode(owner, make(in.next()), full);
            break;
        case 1:
            // Before any renderer at all: a child, one inside an anonymous block, one of
            // another list, or one without a parent.
            list->insertChildNode(owner, make(in.next()), other, full);
            break;
        case 2:
        case 3:
            if (other != scene.view() && !list->removeChildNode(owner, other, full))
                check(other->parent() != owner, "render tree: own child refused");
            break;
        }
        checkLinks(scene.view());
        for (RenderObject* o : all) {
            if (!inTree(o))
                checkLinks(o);
        }
    }

    // What outlives the leftover passes: detached renderers, and list markers (taken out, not
    // destroyed).
    std::set<RenderObject*> survivors;
    for (RenderObject* o : all) {
        if (o != scene.view() && (!o->parent() || o->isListMarker()))
            survivors.insert(o);
    }
    for (RenderObject* o : survivors) {
        if (RenderObjectChildList* list = o->virtualChildren()) {
            list->destroyLeftoverChildren();
            check(!list->firstChild() && !list->lastChild(),
                  "render tree: leftover children remain");
        }
    }
    scene.view()->children()->destroyLeftoverChildren();
    check(!scene.view()->firstChild() && !scene.view()->lastChild(),
          "render tree: leftover children remain");
    for (RenderObject* o : survivors) {
        check(!o->parent() && !o->previousSibling() && !o->nextSibling(),
              "render tree: survivor still linked");
        o->destroy();
    }
    check(scene.arena()->liveBlocks() == 1, "render tree: renderers left in the arena");
    return 0;
}
