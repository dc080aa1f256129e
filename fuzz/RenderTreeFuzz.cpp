// Render child list operations chosen by the bytes on a small render tree: appends, inserts
// before children (inside anonymous blocks, in other lists, or detached), removals (of
// children and of renderers that are not), before and after content from pseudo styles the
// bytes make (texts, counters, images; shown, hidden or gone), lines on blocks with box
// children placed on them and dirtied by the changes, then destroyLeftoverChildren on every
// container. After every step each list's first and last links and every sibling and parent
// link agree, and at the end the arena holds no renderer and no line box.
#include "FuzzBytes.h"

#include "tests/support/RenderFixture.h"

#include "core/document/style/ContentData.h"
#include "core/document/style/RenderStyle.h"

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

// A before or after pseudo style with up to four content items; the bytes choose the display,
// the colour and the items, so that a later one may equal it (restyle) or not (rebuild).
RefPtr<RenderStyle> pseudoStyle(FuzzBytes& in, int type) {
    static constexpr int displays[] = {RenderObject::DisplayInline, RenderObject::DisplayBlock,
                                       RenderObject::DisplayNone};
    uint8_t spec = in.next();
    RefPtr<RenderStyle> style = RenderStyle::create();
    style->setStyleType(type);
    style->setDisplay(displays[spec % 3]);
    style->setColor(Color(spec & 8 ? 0xFFFF0000 : 0xFF000000));
    for (int items = (spec >> 4) & 3, i = 0; i <= items; ++i) {
        uint8_t item = in.next();
        bool add = i > 0;
        switch (item % 3) {
        case 0:
            style->setContent(String(item & 4 ? "x" : "y"), add);
            break;
        case 1:
            style->setContent(new CounterContent(AtomicString("c"), 0, AtomicString(".")), add);
            break;
        default:
            style->setContent(PassRefPtr<StyleImage>(nullptr), add);
            break;
        }
    }
    return style;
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
        switch (op % 8) {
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
        case 4: {
            // Generated content: the owner's pseudo style of one type is replaced (or dropped)
            // and the content brought up to date.
            int type = in.next() & 1 ? RenderObject::After : RenderObject::Before;
            if (!owner->style())
                owner->setStyle(RenderStyle::create());
            owner->style()->removeCachedPseudoStyle(type);
            if (op & 0x40)
                owner->style()->addCachedPseudoStyle(pseudoStyle(in, type));
            list->updateBeforeAfterContent(owner, type);
            break;
        }
        case 5:
            // A line on a block, which is then laid out (so changes dirty its lines).
            if (owner->isRenderBlock() && owner != scene.view()) {
                int top = in.next();
                scene.addLine(static_cast<RenderBlock*>(owner), top, top + 1 + in.next() % 16);
                owner->setLayoutDone();
            }
            break;
        case 6:
            // A box child of a block with lines goes on one of them.
            if (other->isBox() && other->parent() && other->parent()->isRenderBlock()) {
                auto* box = static_cast<RenderBox*>(other);
                auto* block = static_cast<RenderBlock*>(other->parent());
                InlineFlowBox* line = block->lineBoxes()->firstLineBox();
                for (uint8_t n = in.next() % 4; line && n; --n)
                    line = line->nextLineBox();
                if (line && !box->inlineBoxWrapper()) {
                    auto* wrapper = new (scene.arena()) InlineBox(box);
                    line->addToLine(wrapper);
                    box->setInlineBoxWrapper(wrapper);
                }
            }
            break;
        default:
            list->invalidateCounters(owner);
            if (other->parent() == owner)
                owner->dirtyLinesFromChangedChild(other);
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
