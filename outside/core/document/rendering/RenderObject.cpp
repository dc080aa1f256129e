/*
 * Picks and allocates renderers by display, copies style values into members and spreads layout
 * needs up the tree. Child operations go through the list virtualChildren() returns, so a renderer
 * without one has no children. Marking starts in setNeedsLayout() or setChildNeedsLayout(), climbs
 * by container() and may end by adding a renderer to scheduledRelayouts(). Teardown runs from
 * destroy() through willBeDestroyed(), which drops the children and unlinks the renderer before
 * its memory is released.
 */
#include "core/document/rendering/RenderObject.h"

#include "core/document/dom/Document.h"
#include "core/document/rendering/RenderArena.h"
#include "core/document/rendering/RenderInline.h"
#include "core/document/rendering/RenderLayer.h"
#include "core/document/rendering/RenderView.h"
#include "core/document/style/RenderStyle.h"
#include "document/rendering/HitTestResult.h"
#include "document/rendering/RenderObjectChildList.h"

namespace Tessaron {

// Allocated once and never deleted, so the record stays usable even during static destruction.
Zarn::Vector<RenderObject*>& scheduledRelayouts() {
    static Zarn::Vector<RenderObject*>* record = new Zarn::Vector<RenderObject*>;
    return *record;
}

// Given the document itself as node, the renderer is anonymous: node() answers null while
// m_document stays set.
RenderObject::RenderObject(Node* node)
    : m_node(node), m_document(node ? node->document() : nullptr),
      m_isAnonymous(node && node->isDocumentNode()) {}

RenderObject::~RenderObject() = default;

void* RenderObject::operator new(size_t size, RenderArena* arena) {
    return arena->allocate(size);
}

void RenderObject::operator delete(void* block, RenderArena* arena) {
    arena->free(block);
}

// willBeDestroyed() is virtual and must run first, while the derived object is still whole. The
// arena is fetched before the destructor call because it is reached through m_document, a member
// that is gone afterwards.
void RenderObject::destroy() {
    willBeDestroyed();
    RenderArena* arena = renderArena();
    this->~RenderObject();
    if (arena)
        arena->free(this);
    else
        Zarn::fastFree(this);
}

void RenderObject::willBeDestroyed() {
    if (RenderObjectChildList* children = virtualChildren())
        children->destroyLeftoverChildren();
    remove();
}

const RenderStyle* RenderObject::style(bool firstLine) const {
    if (firstLine) {
        if (const RenderStyle* lineStyle = getCachedPseudoStyle(FirstLine))
            return lineStyle;
    }
    return m_style.get();
}

// A null style only clears m_style; the copied values keep what the last style gave, so display()
// and isPositioned() still answer from it.
void RenderObject::setStyle(PassRefPtr<RenderStyle> style) {
    m_style = style;
    if (!m_style)
        return;
    m_styleType = m_style->styleType();
    m_display = m_style->display();
    m_float = m_style->floating();
    m_position = m_style->position();
    m_visibility = m_style->visibility();
    m_direction = m_style->direction() ? LTR : RTL;
    m_top = m_style->top();
    m_bottom = m_style->bottom();
    m_width = m_style->width();
    m_height = m_style->height();
}

RenderStyle* RenderObject::getCachedPseudoStyle(int pseudo) const {
    return m_style ? m_style->getCachedPseudoStyle(pseudo) : nullptr;
}

// Needs a node with a document and a non-null style. The style only selects the class and is not
// handed to the renderer. Displays without a case, such as DisplayInlineBlock, give a RenderBlock.
RenderObject* RenderObject::createObject(Node* node, RenderStyle* style) {
    RenderArena* arena = node->document()->renderArena();
    switch (style->display()) {
    case DisplayNone:
        return nullptr;
    case DisplayInline:
        return new (arena) RenderInline(node);
    case DisplayListItem:
        return new (arena) RenderListItem(node);
    case DisplayTable:
    case DisplayInlineTable:
        return new (arena) RenderTable(node);
    default:
        return new (arena) RenderBlock(node);
    }
}

RenderArena* RenderObject::renderArena() const {
    return m_document ? m_document->renderArena() : nullptr;
}

RenderView* RenderObject::view() const {
    return m_document ? m_document->renderView() : nullptr;
}

bool RenderObject::documentBeingDestroyed() const {
    return !m_document || !m_document->renderer();
}

RenderObject* RenderObject::firstChild() const {
    const RenderObjectChildList* children = virtualChildren();
    return children ? children->firstChild() : nullptr;
}

RenderObject* RenderObject::lastChild() const {
    const RenderObjectChildList* children = virtualChildren();
    return children ? children->lastChild() : nullptr;
}

void RenderObject::addChild(RenderObject* newChild, RenderObject* beforeChild) {
    RenderObjectChildList* children = virtualChildren();
    if (!children)
        return;
    if (beforeChild)
        children->insertChildNode(this, newChild, beforeChild);
    else
        children->appendChildNode(this, newChild);
}

void RenderObject::removeChild(RenderObject* oldChild) {
    if (RenderObjectChildList* children = virtualChildren())
        children->removeChildNode(this, oldChild);
}

void RenderObject::remove() {
    if (m_parent)
        m_parent->removeChild(this);
}

bool RenderObject::isAnonymousBlock() const {
    return m_isAnonymous && m_display == DisplayBlock && m_styleType == NoPseudo && !isListMarker();
}

bool RenderObject::isInlineContinuation() const {
    return isRenderInline() && !m_isAnonymous && m_node && m_node->renderer() != this;
}

void RenderObject::setLayoutDone() {
    m_needsLayout = m_normalChildNeedsLayout = m_posChildNeedsLayout = false;
    m_prefWidthsDirty = false;
    m_everHadLayout = true;
}

// Containers are marked and the layer's repaint requested only on the change from clean to dirty.
// Passing false clears the child flags too but leaves m_prefWidthsDirty, unlike setLayoutDone().
void RenderObject::setNeedsLayout(bool needsLayout, bool markParents) {
    bool alreadyNeededLayout = m_needsLayout;
    m_needsLayout = needsLayout;
    if (!needsLayout) {
        m_everHadLayout = true;
        m_posChildNeedsLayout = m_normalChildNeedsLayout = false;
        return;
    }
    if (alreadyNeededLayout)
        return;
    if (markParents)
        markContainingBlocksForLayout();
    if (m_layer)
        m_layer->setNeedsFullRepaint();
}

void RenderObject::setChildNeedsLayout(bool needsLayout, bool markParents) {
    if (!needsLayout) {
        m_posChildNeedsLayout = m_normalChildNeedsLayout = false;
        return;
    }
    if (m_normalChildNeedsLayout)
        return;
    m_normalChildNeedsLayout = true;
    if (markParents)
        markContainingBlocksForLayout();
}

void RenderObject::setPrefWidthsDirty(bool dirty, bool markParents) {
    bool alreadyDirty = m_prefWidthsDirty;
    m_prefWidthsDirty = dirty;
    // A positioned renderer's widths do not feed its container's.
    if (!dirty || alreadyDirty || !markParents || (!isText() && isPositioned()))
        return;
    // Stops at a container that is already dirty, or just after dirtying a positioned one, whose
    // widths do not matter further up.
    for (RenderObject* o = container(); o && !o->m_prefWidthsDirty; o = o->container()) {
        o->m_prefWidthsDirty = true;
        if (o->isPositioned())
            break;
    }
}

// Take a view holding a relative block that holds a static block: an absolute child of the static
// block gets the relative block, a fixed child the view. In a detached subtree a fixed renderer
// gets the topmost ancestor, an absolute one null if all its ancestors are static.
RenderObject* RenderObject::container() const {
    RenderObject* o = m_parent;
    if (isText())
        return o;
    if (m_position == FixedPosition) {
        while (o && o->m_parent)
            o = o->m_parent;
    } else if (m_position == AbsolutePosition) {
        while (o && o->m_position == StaticPosition && !o->isRenderView())
            o = o->m_parent;
    }
    return o;
}

bool RenderObject::isRelayoutBoundary(const RenderObject* o) {
    if (o->isTextControl())
        return true;
    if (!o->hasOverflowClip() || o->isTable())
        return false;
    auto widthKind = o->m_width.type();
    auto heightKind = o->m_height.type();
    bool fixedWidth = widthKind == Relative || widthKind == Percent || widthKind == Fixed ||
                      widthKind == Static || widthKind == 7;
    // Unlike the width, a percent height does not count as fixed: an overflow-clipped block 50%
    // wide and 100px high is a boundary, one 100px wide and 50% high is not.
    bool fixedHeight =
        heightKind == Relative || heightKind == Fixed || heightKind == Static || heightKind == 7;
    return fixedWidth && fixedHeight;
}

// For text in a plain block B, inside an overflow-clipped block C of fixed width and height below
// the view, B and C get m_normalChildNeedsLayout, the walk breaks at C and C is scheduled; the
// view stays unmarked. A flag already set ends the walk without scheduling, as an earlier walk is
// taken to have gone on from there. A renderer with no container is scheduled itself.
void RenderObject::markContainingBlocksForLayout(bool scheduleRelayout, RenderObject* newRoot) {
    RenderObject* o = container();
    RenderObject* last = this;
    while (o) {
        // The top of an unrooted subtree is marked when the subtree is attached.
        if (!o->container() && !o->isRenderView())
            return;
        if (!last->isText() && last->isPositioned()) {
            // Its static position comes from the parent's normal flow.
            if (last->m_top.type() == Static || (last->m_top.isAuto() && last->m_bottom.isAuto())) {
                // The container o may lie several levels higher, so the parent and the blocks
                // between get a walk of their own. The parent cannot be null here: container()
                // started from it to reach o.
                RenderObject* parent = last->parent();
                if (!parent->m_normalChildNeedsLayout) {
                    parent->m_normalChildNeedsLayout = true;
                    if (parent != newRoot)
                        parent->markContainingBlocksForLayout(scheduleRelayout, newRoot);
                }
            }
            if (o->m_posChildNeedsLayout)
                return;
            o->m_posChildNeedsLayout = true;
        } else {
            if (o->m_normalChildNeedsLayout)
                return;
            o->m_normalChildNeedsLayout = true;
        }
        // newRoot is marked like any other container, but nothing is scheduled when the walk ends
        // at it.
        if (o == newRoot)
            return;
        // Moved up before the boundary test because the code after the loop schedules last.
        last = o;
        if (scheduleRelayout && isRelayoutBoundary(last))
            break;
        o = o->container();
    }
    if (scheduleRelayout)
        last->scheduleRelayout();
}

void RenderObject::scheduleRelayout() {
    scheduledRelayouts().append(this);
}

void RenderObject::createLayer() {
    if (!m_layer)
        m_layer.set(new RenderLayer(this));
}

RenderLayer* RenderObject::enclosingLayer() const {
    for (const RenderObject* o = this; o; o = o->m_parent) {
        if (o->m_layer)
            return o->m_layer.get();
    }
    return nullptr;
}

// Hands over the topmost layer on each branch and goes no deeper; layers below that one stay where
// they are.
void RenderObject::addLayers(RenderLayer* parentLayer, RenderObject* newObject) {
    if (!parentLayer)
        return;
    if (m_layer) {
        parentLayer->addChild(m_layer.get());
        return;
    }
    for (RenderObject* child = firstChild(); child; child = child->nextSibling())
        child->addLayers(parentLayer, newObject);
}

void RenderObject::removeLayers(RenderLayer* parentLayer) {
    if (!parentLayer)
        return;
    if (m_layer) {
        parentLayer->removeChild(m_layer.get());
        return;
    }
    for (RenderObject* child = firstChild(); child; child = child->nextSibling())
        child->removeLayers(parentLayer);
}

void RenderObject::paint(PaintInfo&, int, int) {
    ++m_paintCount;
}

// The first renderer to record a node wins: later calls change neither node nor point. If no
// renderer up the chain has a node, nothing is recorded.
void RenderObject::updateHitTestResult(HitTestResult& result, const IntPoint& point) {
    if (result.innerNode())
        return;
    // An anonymous renderer stands for the nearest node above it.
    Node* node = nullptr;
    for (RenderObject* o = this; o && !node; o = o->m_parent)
        node = o->node();
    if (!node)
        return;
    result.setInnerNode(node);
    if (!result.innerNonSharedNode())
        result.setInnerNonSharedNode(node);
    result.setLocalPoint(point);
}

IntRect RenderObject::absoluteBoundingBoxRect(bool) const {
    return IntRect();
}

} // namespace Tessaron
