#pragma once
// Stand-in: the render tree's object as the units read it; nothing lays out or draws.
// What is kept: the node it renders, its document, the sibling links and the container kinds,
// the layout flags with the containing-block marking rule, layers, line-box hooks, hit-test
// recording and destruction through the document's render arena. Paints are counted;
// tests/support/RenderFixture.h builds scenes.
//
// Style: the renderer holds its `RenderStyle` and keeps the handful of values the child list,
// the layout marking and hit testing read (pseudo type, display, float, position, visibility,
// direction, top and bottom offsets, width and height) as its own flags, taken from the style
// by `setStyle`; tests may also set them one by one. Other style values are read from `style()`.
//
// Ownership: a renderer made with `new (arena)` is destroyed by `destroy()`, which also unlinks
// it from its parent and destroys its leftover children. A renderer made with plain `new` (the
// editing tests' shells) is owned by its maker.

#include "cache/CachedResourceClient.h"
#include "core/graphics/Length.h"
#include "core/graphics/geometry/IntPoint.h"
#include "core/graphics/geometry/IntRect.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <cstddef>

namespace Zarn {
template <typename T, size_t inlineCapacity> class ListHashSet;
}

namespace Tessaron {

class Document;
class GraphicsContext;
class HitTestResult;
class InlineBox;
class Node;
class RenderArena;
class RenderBlock;
class RenderInline;
class RenderLayer;
class RenderLineBoxList;
class RenderStyle;
class RenderObjectChildList;
class RenderStyle;
class RenderView;

// Text directions as a style gives them.
enum TextDirection { RTL = 0, LTR = 1 };

// Paint phases the line boxes read (numbered as the rest of the engine numbers them).
enum PaintPhase {
    PaintPhaseBlockBackground = 0,
    PaintPhaseChildBlockBackground = 1,
    PaintPhaseChildBlockBackgrounds = 2,
    PaintPhaseFloat = 3,
    PaintPhaseForeground = 4,
    PaintPhaseOutline = 5,
    PaintPhaseChildOutlines = 6,
    PaintPhaseSelfOutline = 7,
    PaintPhaseSelection = 8,
    PaintPhaseCollapsedTableBorders = 9,
    PaintPhaseTextClip = 10,
    PaintPhaseMask = 11,
};

enum HitTestAction {
    HitTestBlockBackground = 0,
    HitTestChildBlockBackground = 1,
    HitTestChildBlockBackgrounds = 2,
    HitTestFloat = 3,
    HitTestForeground = 4,
};

// The inline renderers whose outlines a paint collects; 256 nodes live inside the set.
using OutlineObjectSet = Zarn::ListHashSet<RenderInline*, 256>;

struct PaintInfo {
    GraphicsContext* context = nullptr;
    IntRect rect;
    PaintPhase phase = PaintPhaseForeground;
    OutlineObjectSet* outlineObjects = nullptr;
};

struct HitTestRequest {
    bool readOnly = true;
    bool active = false;
};

// A renderer is told of the images it shows as a client of their resources.
class RenderObject : public CachedResourceClient {
public:
    // Pseudo types of a style (`PseudoId`).
    static constexpr int NoPseudo = 0;
    static constexpr int FirstLine = 1;
    static constexpr int FirstLetter = 2;
    static constexpr int Before = 3;
    static constexpr int After = 4;
    // Display values read here: 0, 5, 7 and 17 are the inline kinds.
    static constexpr int DisplayInline = 0;
    static constexpr int DisplayBlock = 1;
    static constexpr int DisplayListItem = 2;
    static constexpr int DisplayInlineBlock = 5;
    static constexpr int DisplayTable = 6;
    static constexpr int DisplayInlineTable = 7;
    static constexpr int DisplayInlineBox = 17;
    static constexpr int DisplayNone = 18;
    // Positions.
    static constexpr int StaticPosition = 0;
    static constexpr int RelativePosition = 1;
    static constexpr int AbsolutePosition = 2;
    static constexpr int FixedPosition = 3;
    // Visibility.
    static constexpr int Visible = 0;
    static constexpr int Hidden = 1;

    // A document as the node makes an anonymous renderer of that document.
    explicit RenderObject(Node*);
    virtual ~RenderObject();

    using Zarn::FastAllocBase::operator new;
    using Zarn::FastAllocBase::operator delete;
    static void* operator new(size_t, RenderArena*);
    static void operator delete(void*, RenderArena*);

    // Destroys leftover children, unlinks from the parent, drops the layer and gives the memory
    // back to the document's arena.
    virtual void destroy();

    // Node and document.
    Node* node() const { return m_isAnonymous ? nullptr : m_node; }
    Document* document() const { return m_document; }
    bool isAnonymous() const { return m_isAnonymous; }
    RenderArena* renderArena() const;
    RenderView* view() const;
    // The document is going away: it has let go of its root renderer.
    bool documentBeingDestroyed() const;

    // Tree.
    RenderObject* parent() const { return m_parent; }
    RenderObject* previousSibling() const { return m_previous; }
    RenderObject* nextSibling() const { return m_next; }
    void setParent(RenderObject* parent) { m_parent = parent; }
    void setPreviousSibling(RenderObject* previous) { m_previous = previous; }
    void setNextSibling(RenderObject* next) { m_next = next; }
    RenderObject* firstChild() const;
    RenderObject* lastChild() const;
    // The child list of a container renderer; null for a leaf.
    virtual RenderObjectChildList* virtualChildren() { return nullptr; }
    const RenderObjectChildList* virtualChildren() const {
        return const_cast<RenderObject*>(this)->virtualChildren();
    }
    // Containers take children through their list (full append or insert); leaves ignore it.
    virtual void addChild(RenderObject* newChild, RenderObject* beforeChild = nullptr);
    virtual void removeChild(RenderObject* oldChild);
    // Removes this renderer from its parent, if any.
    void remove();

    // Kinds.
    virtual const char* renderName() const { return "RenderObject"; }
    virtual bool isBox() const { return false; }
    virtual bool isRenderBlock() const { return false; }
    virtual bool isBlockFlow() const { return false; }
    virtual bool isRenderInline() const { return false; }
    virtual bool isRenderView() const { return false; }
    virtual bool isListItem() const { return false; }
    virtual bool isListMarker() const { return false; }
    virtual bool isTable() const { return false; }
    virtual bool isTableSection() const { return false; }
    virtual bool isTableRow() const { return false; }
    virtual bool isTableCol() const { return false; }
    virtual bool isTableCell() const { return false; }
    virtual bool isImage() const { return false; }
    virtual bool isRenderImage() const { return false; }
    virtual bool isCounter() const { return false; }
    virtual bool isBR() const { return false; }
    virtual bool isTextControl() const { return false; }
    virtual bool isReplaced() const { return false; }
    // Whether the renderer is where a selection starts or ends.
    virtual bool isSelectionBorder() const { return false; }
    bool isText() const { return m_isText; }
    bool isInline() const { return m_isInline; }
    void setInline(bool isInline) { m_isInline = isInline; }
    bool isAnonymousBlock() const;
    // An inline renderer that continues another's content (its node renders elsewhere).
    bool isInlineContinuation() const;

    // The style, null until one is set; `style(true)` is the first-line style where the
    // renderer has one.
    RenderStyle* style() const { return m_style.get(); }
    const RenderStyle* style(bool firstLine) const;
    virtual void setStyle(PassRefPtr<RenderStyle>);
    // The style's cached style of pseudo-element `pseudo`, or null.
    RenderStyle* getCachedPseudoStyle(int pseudo) const;
    // A renderer of the kind `style`'s display asks for (null for display none), made in the
    // document's arena, anonymous when `node` is the document.
    static RenderObject* createObject(Node*, RenderStyle*);

    // Style values (see the header comment).
    int styleType() const { return m_styleType; }
    int display() const { return m_display; }
    int styleFloat() const { return m_float; }
    int stylePosition() const { return m_position; }
    int visibility() const { return m_visibility; }
    TextDirection textDirection() const { return m_direction; }
    void setTextDirection(TextDirection direction) { m_direction = direction; }
    Length styleTop() const { return m_top; }
    Length styleBottom() const { return m_bottom; }
    Length styleWidth() const { return m_width; }
    Length styleHeight() const { return m_height; }
    void setStyleType(int type) { m_styleType = type; }
    void setDisplay(int display) { m_display = display; }
    void setStyleFloat(int value) { m_float = value; }
    void setStylePosition(int position) { m_position = position; }
    void setVisibility(int visibility) { m_visibility = visibility; }
    void setStyleOffsets(Length top, Length bottom) {
        m_top = top;
        m_bottom = bottom;
    }
    void setStyleSize(Length width, Length height) {
        m_width = width;
        m_height = height;
    }
    // The widest outline a paint in `phase` draws around this renderer.
    virtual int maximalOutlineSize(PaintPhase) const { return m_maximalOutlineSize; }
    void setMaximalOutlineSize(int size) { m_maximalOutlineSize = size; }

    // Flags.
    bool isFloating() const { return m_float != 0; }
    bool isPositioned() const {
        return m_position == AbsolutePosition || m_position == FixedPosition;
    }
    bool isFloatingOrPositioned() const { return isFloating() || isPositioned(); }
    bool needsLayout() const {
        return m_needsLayout || m_normalChildNeedsLayout || m_posChildNeedsLayout;
    }
    bool selfNeedsLayout() const { return m_needsLayout; }
    bool normalChildNeedsLayout() const { return m_normalChildNeedsLayout; }
    bool posChildNeedsLayout() const { return m_posChildNeedsLayout; }
    bool prefWidthsDirty() const { return m_prefWidthsDirty; }
    bool hasOverflowClip() const { return m_hasOverflowClip; }
    void setHasOverflowClip(bool clip) { m_hasOverflowClip = clip; }
    bool everHadLayout() const { return m_everHadLayout; }
    void setEverHadLayout(bool had) { m_everHadLayout = had; }
    bool childrenInline() const { return m_childrenInline; }
    void setChildrenInline(bool inlineChildren) { m_childrenInline = inlineChildren; }
    // Clears every layout flag, as a finished layout does.
    void setLayoutDone();

    // Layout marking: a renderer that newly needs layout marks its containers up to a relayout
    // boundary (or the top) and schedules the relayout there.
    void setNeedsLayout(bool needsLayout, bool markParents = true);
    void setChildNeedsLayout(bool needsLayout, bool markParents = true);
    void setPrefWidthsDirty(bool dirty, bool markParents = true);
    void setNeedsLayoutAndPrefWidthsRecalc() {
        setNeedsLayout(true);
        setPrefWidthsDirty(true);
    }
    void markContainingBlocksForLayout(bool scheduleRelayout = true,
                                       RenderObject* newRoot = nullptr);
    // The containing-block rule: fixed renderers hang off the view, absolute ones off the
    // nearest positioned ancestor (or the view), the rest off their parent.
    RenderObject* container() const;
    static bool isRelayoutBoundary(const RenderObject*);
    void scheduleRelayout();
    void repaint() { ++m_repaintCount; }
    int repaintCount() const { return m_repaintCount; }

    // Layers.
    RenderLayer* layer() const { return m_layer.get(); }
    bool hasLayer() const { return m_layer.get(); }
    // Gives this renderer a layer of its own (made in the arena's owner's memory).
    void createLayer();
    RenderLayer* enclosingLayer() const;
    void addLayers(RenderLayer* parentLayer, RenderObject* newObject);
    void removeLayers(RenderLayer* parentLayer);

    // Lines: the flow boxes of a block or inline renderer, null for others; a container with
    // inline children marks its lines after a child change.
    virtual RenderLineBoxList* virtualLineBoxes() { return nullptr; }
    virtual void dirtyLinesFromChangedChild(RenderObject*) {}

    // Painting and hit testing.
    virtual void paint(PaintInfo&, int tx, int ty);
    virtual void updateHitTestResult(HitTestResult&, const IntPoint&);
    virtual IntRect absoluteBoundingBoxRect(bool useTransforms = true) const;

    // How often `paint` reached this renderer (the stand-in draws nothing).
    int paintCount() const { return m_paintCount; }

protected:
    void setIsText(bool isText) { m_isText = isText; }
    // Unlinks and drops the children of a container as a destroy goes.
    virtual void willBeDestroyed();

private:
    static void markContainers(RenderObject* start, bool scheduleRelayout, RenderObject* newRoot);

    Node* m_node;
    Document* m_document;
    RenderObject* m_parent = nullptr;
    RenderObject* m_previous = nullptr;
    RenderObject* m_next = nullptr;
    Zarn::OwnPtr<RenderLayer> m_layer;
    Zarn::RefPtr<RenderStyle> m_style;

    int m_styleType = NoPseudo;
    int m_display = DisplayInline;
    int m_float = 0;
    int m_position = StaticPosition;
    int m_visibility = Visible;
    TextDirection m_direction = LTR;
    Length m_top;
    Length m_bottom;
    Length m_width;
    Length m_height;
    int m_maximalOutlineSize = 0;
    int m_repaintCount = 0;
    int m_paintCount = 0;

    bool m_isAnonymous;
    bool m_isText = false;
    bool m_isInline = true;
    bool m_needsLayout = false;
    bool m_normalChildNeedsLayout = false;
    bool m_posChildNeedsLayout = false;
    bool m_prefWidthsDirty = false;
    bool m_hasOverflowClip = false;
    bool m_everHadLayout = false;
    bool m_childrenInline = false;
};

// Where relayouts were scheduled, in order (the frame view's scheduler in the real engine).
// Tests clear it before they act.
Zarn::Vector<RenderObject*>& scheduledRelayouts();

} // namespace Tessaron
