/*
 * Links a renderer's children in order and does the work that follows a change: layers, dirty
 * lines, list numbers, layout marks and the accessibility cache. Appending and inserting share one
 * step that runs after linking, while removal does most of its work before unlinking, when the
 * child's parent and siblings can still be reached. Generated before and after content lives in a
 * container renderer, which is restyled in place or built anew from the pseudo style's content
 * list. The `owner` passed in must be the renderer whose list this is.
 */
#include "document/rendering/RenderObjectChildList.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Node.h"
#include "core/document/rendering/AXObjectCache.h"
#include "core/document/rendering/RenderBlock.h"
#include "core/document/rendering/RenderInline.h"
#include "core/document/rendering/RenderLayer.h"
#include "core/document/rendering/RenderText.h"
#include "core/document/rendering/RenderView.h"
#include "core/document/style/ContentData.h"
#include "core/document/style/RenderStyle.h"
#include "zarn/Assertions.h"

namespace Tessaron {

namespace {

// Walks from `child` to the end of its siblings, since a change in the list can shift the numbers
// that follow. Null is allowed and does nothing; items nested deeper are not visited.
void updateListMarkerNumbers(RenderObject* child) {
    for (RenderObject* sibling = child; sibling; sibling = sibling->nextSibling()) {
        if (sibling->isListItem())
            static_cast<RenderListItem*>(sibling)->updateValue();
    }
}

void reportChildrenChanged(RenderObject* owner) {
    if (AXObjectCache::accessibilityEnabled() && owner->document())
        owner->document()->axObjectCache()->childrenChanged(owner);
}

// The container of the generated content of `type` (before or after), or null.
RenderObject* beforeAfterContainer(RenderObject* owner, int type) {
    if (type == RenderObject::Before) {
        // Goes down through first children as long as they are plain anonymous boxes, because the
        // container may have been wrapped in one. List markers are stepped over, as they can stand
        // in front of the before content.
        RenderObject* first = owner;
        do {
            first = first->firstChild();
            while (first && first->isListMarker())
                first = first->nextSibling();
        } while (first && first->isAnonymous() && first->styleType() == RenderObject::NoPseudo);
        return first && first->styleType() == type ? first : nullptr;
    }
    RenderObject* last = owner;
    // The same descent along last children, except that a list marker ends it instead of being
    // stepped over.
    do {
        last = last->lastChild();
    } while (last && last->isAnonymous() && last->styleType() == RenderObject::NoPseudo &&
             !last->isListMarker());
    return last && last->styleType() == type ? last : nullptr;
}

// Where the content renderers sit: table parts keep it below their first children.
RenderObject* beforeAfterParent(RenderObject* object) {
    if (object->isText() ||
        !(object->isTable() || object->isTableSection() || object->isTableRow()))
        return object;
    RenderObject* parent = object;
    while (parent && !(parent->isText() || parent->isImage()))
        parent = parent->firstChild();
    return parent;
}

void invalidateCountersIn(RenderObject* container) {
    if (!container)
        return;
    container = beforeAfterParent(container);
    if (!container)
        return;
    for (RenderObject* content = container->firstChild(); content;
         content = content->nextSibling()) {
        if (content->isCounter())
            static_cast<RenderCounter*>(content)->invalidate();
    }
}

bool isInlineDisplay(int display) {
    return display == RenderObject::DisplayInline || display == RenderObject::DisplayInlineBlock ||
           display == RenderObject::DisplayInlineTable || display == RenderObject::DisplayInlineBox;
}

// Gives a new style that takes only the inherited properties from `parent`. Used for generated
// images, so that borders or margins of the pseudo style apply to the container and not a second
// time to the image.
PassRefPtr<RenderStyle> styleInheritingFrom(const RenderStyle* parent) {
    RefPtr<RenderStyle> style = RenderStyle::create();
    style->inheritFrom(parent);
    return style.release();
}

} // namespace

void RenderObjectChildList::invalidateCounters(RenderObject* owner) {
    invalidateCountersIn(beforeAfterContainer(owner, RenderObject::Before));
    invalidateCountersIn(beforeAfterContainer(owner, RenderObject::After));
}

void RenderObjectChildList::updateBeforeAfterContent(RenderObject* owner, int type,
                                                     RenderObject* styledObject) {
    // Generated content does not nest.
    if (owner->styleType() == RenderObject::Before || owner->styleType() == RenderObject::After)
        return;
    if (!styledObject)
        styledObject = owner;

    // Null when there is no such pseudo style; that counts as content not wanted, and any existing
    // container is then removed.
    RenderStyle* pseudoStyle = styledObject->getCachedPseudoStyle(type);
    RenderObject* child = beforeAfterContainer(owner, type);
    bool contentPresent = child;
    bool contentWanted = pseudoStyle && pseudoStyle->display() != RenderObject::DisplayNone;
    // Of an inline split by a block, the first part shows only the before content and its
    // continuation only the after content.
    if (contentWanted && owner->isRenderInline()) {
        if (type == RenderObject::Before && owner->isInlineContinuation())
            contentWanted = false;
        if (type == RenderObject::After && static_cast<RenderInline*>(owner)->continuation())
            contentWanted = false;
    }

    // Content that is no longer wanted, or that the new style would build differently, goes.
    if (!contentWanted || (contentPresent && Node::diff(child->style(), pseudoStyle) == Detach)) {
        // Clearing the flag matters when the content is still wanted: the code below then builds a
        // new container instead of restyling the destroyed one.
        if (child && child->styleType() == type) {
            contentPresent = false;
            child->destroy();
        }
    }
    if (!contentWanted)
        return;

    // An inline owner takes only inline content (floating and positioned boxes aside).
    if (owner->isRenderInline() && !isInlineDisplay(pseudoStyle->display()) &&
        !pseudoStyle->floating() && pseudoStyle->position() != RenderObject::AbsolutePosition &&
        pseudoStyle->position() != RenderObject::FixedPosition)
        pseudoStyle->setDisplay(RenderObject::DisplayInline);

    // The existing container is kept, so its own style is replaced first and its content after it.
    if (contentPresent) {
        child->setStyle(pseudoStyle);
        RenderObject* parent = beforeAfterParent(child);
        if (!parent)
            return;
        // Text shows in the pseudo style, images in one inheriting from it; a first-letter box
        // restyles itself.
        for (RenderObject* content = parent->firstChild(); content;
             content = content->nextSibling()) {
            if (content->isText())
                content->setStyle(pseudoStyle);
            else if (content->isImage())
                content->setStyle(styleInheritingFrom(pseudoStyle));
        }
        return;
    }

    // Read only now, since the destroy above may have removed the first child. A null position
    // makes the after content go to the end.
    RenderObject* insertBefore = type == RenderObject::Before ? m_firstChild : nullptr;
    Document* document = owner->document();
    RenderArena* arena = owner->renderArena();
    RenderObject* container = nullptr;
    for (const ContentData* content = pseudoStyle->contentData(); content;
         content = content->next()) {
        RenderObject* renderer = nullptr;
        switch (content->type()) {
        case ContentText:
            renderer = new (arena) RenderTextFragment(document, content->text());
            renderer->setStyle(pseudoStyle);
            break;
        case ContentImage: {
            auto* image = new (arena) RenderImageGeneratedContent(document);
            image->setStyle(styleInheritingFrom(pseudoStyle));
            if (StyleImage* styleImage = content->image())
                image->setStyleImage(styleImage);
            renderer = image;
            break;
        }
        case ContentCounter:
            renderer = new (arena) RenderCounter(document, content->counter()->identifier());
            renderer->setStyle(pseudoStyle);
            break;
        default:
            break;
        }
        if (!renderer)
            continue;
        // Made with the first piece that yields a renderer, so an empty content list, or one with
        // only unknown types, leaves no empty container behind. Later pieces go into the same
        // container.
        if (!container) {
            container = RenderObject::createObject(document, pseudoStyle);
            container->setStyle(pseudoStyle);
            owner->addChild(container, insertBefore);
        }
        container->addChild(renderer);
    }
}

// Empties the list from the front. Removing or destroying a child normally moves m_firstChild on
// by itself; the code at the bottom of the loop handles a child that is still first afterwards.
void RenderObjectChildList::destroyLeftoverChildren() {
    while (RenderObject* child = m_firstChild) {
        // Read before the child can go: a child that stays first after its removal or
        // destruction is unlinked here, so the loop always ends.
        RenderObject* next = child->nextSibling();
        bool keepChild = child->isListMarker() ||
                         (child->styleType() == RenderObject::FirstLetter && !child->isText());
        if (keepChild) {
            // Their owners destroy them: the list for its marker, the text for its first letter.
            if (RenderObject* parent = child->parent())
                parent->removeChild(child);
        } else {
            // The node is detached only if it still points at this child; by now it may have
            // another renderer, which must stay.
            if (Node* node = child->node(); node && node->renderer() == child)
                node->setRenderer(nullptr);
            child->destroy();
        }
        // The usual case: the child unlinked itself and the list already has a new first child or
        // is empty.
        if (m_firstChild != child)
            continue;
        if (keepChild) {
            // A kept child outlives this list, so it must not go on pointing at its old parent and
            // siblings.
            child->setParent(nullptr);
            child->setPreviousSibling(nullptr);
            child->setNextSibling(nullptr);
        }
        m_firstChild = next;
        if (next)
            next->setPreviousSibling(nullptr);
        else
            m_lastChild = nullptr;
    }
}

// Unlinks the child and returns it without destroying it, or returns null when it is not a child
// of `owner`. Without `fullRemove`, layers, list numbers, dirty lines and repainting are left out,
// but the line box wrapper, the selection and the links are still dealt with. While the document
// is being destroyed, only the wrapper, the links and the accessibility report remain.
RenderObject* RenderObjectChildList::removeChildNode(RenderObject* owner, RenderObject* oldChild,
                                                     bool fullRemove) {
    if (!oldChild || oldChild->parent() != owner)
        return nullptr;

    // The owner learns that a normal or positioned child went, and the area it covered is
    // painted again.
    if (!owner->documentBeingDestroyed() && fullRemove && oldChild->everHadLayout()) {
        // Done while the child still has its parent, through which the marks and the repaint can
        // reach the rest of the tree.
        oldChild->setNeedsLayoutAndPrefWidthsRecalc();
        oldChild->repaint();
    }

    if (oldChild->isBox())
        static_cast<RenderBox*>(oldChild)->deleteLineBoxWrapper();

    if (!owner->documentBeingDestroyed()) {
        if (fullRemove) {
            // A visible child leaving a hidden owner: the layer no longer knows whether it has
            // visible content.
            RenderLayer* layer = nullptr;
            // A child with a layer of its own does not count here, as its visibility is not part
            // of the content of the owner's layer.
            if (owner->visibility() != RenderObject::Visible &&
                oldChild->visibility() == RenderObject::Visible && !oldChild->hasLayer()) {
                layer = owner->enclosingLayer();
                if (layer)
                    layer->dirtyVisibleContentStatus();
            }
            // Layers can also sit further down, so a child that has children is searched even if
            // it has no layer itself. The enclosing layer found above is used again when there is
            // one.
            if (oldChild->firstChild() || oldChild->hasLayer()) {
                if (!layer)
                    layer = owner->enclosingLayer();
                oldChild->removeLayers(layer);
            }
            // Starts after the leaving item and must come before the unlinking below, which clears
            // the sibling link read here.
            if (oldChild->isListItem())
                updateListMarkerNumbers(oldChild->nextSibling());
            // Needs the child's previous sibling, from which the affected line is found, so this
            // too has to precede the unlinking.
            if (oldChild->isPositioned() && owner->childrenInline())
                owner->dirtyLinesFromChangedChild(oldChild);
        }
        // The selection must not keep pointing at a renderer that leaves the tree.
        if (oldChild->isSelectionBorder()) {
            if (RenderView* view = owner->view())
                view->clearSelection();
        }
    }

    // With A, B and C, removing B links A and C to each other. At either end of the list the
    // missing neighbour is null, and the first or last pointer moves instead; for a sole child
    // both become null.
    if (oldChild->previousSibling())
        oldChild->previousSibling()->setNextSibling(oldChild->nextSibling());
    if (oldChild->nextSibling())
        oldChild->nextSibling()->setPreviousSibling(oldChild->previousSibling());
    if (m_firstChild == oldChild)
        m_firstChild = oldChild->nextSibling();
    if (m_lastChild == oldChild)
        m_lastChild = oldChild->previousSibling();
    oldChild->setPreviousSibling(nullptr);
    oldChild->setNextSibling(nullptr);
    oldChild->setParent(nullptr);

    // Sent after the unlinking, so that the cache finds the owner's children without the removed
    // one.
    reportChildrenChanged(owner);
    return oldChild;
}

void RenderObjectChildList::appendChildNode(RenderObject* owner, RenderObject* newChild,
                                            bool fullAppend) {
    // Both ends are null or both are set, and the last child has no next sibling. The code below
    // relies on this to tell an empty list by one pointer.
    ASSERT(!m_firstChild == !m_lastChild);
    ASSERT(!m_lastChild || !m_lastChild->nextSibling());
    // The next link of the new child is not set here, so it must arrive unlinked: a leftover link
    // would make the list run on past its last child.
    newChild->setParent(owner);
    RenderObject* last = m_lastChild;
    if (last)
        last->setNextSibling(newChild);
    newChild->setPreviousSibling(last);
    m_lastChild = newChild;
    if (!m_firstChild)
        m_firstChild = newChild;
    childAdded(owner, newChild, fullAppend, false);
}

void RenderObjectChildList::insertChildNode(RenderObject* owner, RenderObject* child,
                                            RenderObject* beforeChild, bool fullInsert) {
    if (!beforeChild) {
        appendChildNode(owner, child, true);
        return;
    }
    // The owner may have wrapped `beforeChild` in anonymous blocks. Climbing out of them finds the
    // direct child in front of which to insert: for a text inside an anonymous block of the owner,
    // that is the block.
    while (beforeChild->parent() && beforeChild->parent() != owner &&
           beforeChild->parent()->isAnonymousBlock())
        beforeChild = beforeChild->parent();
    // Linking in front of a child of another list would corrupt both lists.
    if (beforeChild->parent() != owner) {
        appendChildNode(owner, child, fullInsert);
        return;
    }

    ASSERT(!beforeChild->previousSibling() == (beforeChild == m_firstChild));
    if (beforeChild == m_firstChild)
        m_firstChild = child;
    // Read before beforeChild's previous link is overwritten. It is null when inserting at the
    // front, where m_firstChild has just been moved; m_lastChild never changes, since
    // `beforeChild` follows the new child.
    RenderObject* previous = beforeChild->previousSibling();
    child->setNextSibling(beforeChild);
    beforeChild->setPreviousSibling(child);
    if (previous)
        previous->setNextSibling(child);
    child->setPreviousSibling(previous);
    child->setParent(owner);
    childAdded(owner, child, fullInsert, true);
}

// The common end of appending and inserting; the child must already be linked, because the layer,
// line and layout steps go through its parent and siblings. Without `full`, only the layout marks
// and the accessibility report are done.
void RenderObjectChildList::childAdded(RenderObject* owner, RenderObject* child, bool full,
                                       bool dirtyLinesForPositioned) {
    if (full) {
        RenderLayer* layer = nullptr;
        // A child without its own layer may still have descendants with layers, and these have to
        // be hooked into the owner's enclosing layer as well.
        if (child->firstChild() || child->hasLayer()) {
            layer = owner->enclosingLayer();
            child->addLayers(layer, child);
        }
        // A visible child in a hidden owner: its layer now has something to draw.
        if (owner->visibility() != RenderObject::Visible &&
            child->visibility() == RenderObject::Visible && !child->hasLayer()) {
            // Looked up only if the step above has not already done so.
            if (!layer)
                layer = owner->enclosingLayer();
            if (layer)
                layer->setHasVisibleContent(true);
        }
        // Inserting passes true, so a positioned child dirties lines there, but not when appended.
        // A floating child dirties none in either case, and a normal one does in both.
        bool changesLines =
            dirtyLinesForPositioned ? !child->isFloating() : !child->isFloatingOrPositioned();
        if (changesLines && owner->childrenInline())
            owner->dirtyLinesFromChangedChild(child);
    }

    // Comes after linking so that the marks can pass up to the new parent.
    child->setNeedsLayoutAndPrefWidthsRecalc();
    // The owner may give an absolutely positioned child its static position.
    if (!owner->normalChildNeedsLayout())
        owner->setChildNeedsLayout(true);

    reportChildrenChanged(owner);
}

} // namespace Tessaron
