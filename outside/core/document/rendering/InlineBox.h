#pragma once
// Stand-in: the line box tree in the render arena; boxes count paints and hit tests, draw nothing.
// The base's defaults are the system's own (engine/document/rendering/InlineBox.cpp). A line is
// a tree of boxes under a root box; every block or inline renderer keeps its flow boxes, one per
// line, in a RenderLineBoxList.
//
// Boxes live in the document's render arena: made with `new (arena)`, freed by `destroy`.
// A paint of the outline phases collects the outlines of inline renderers as it goes; hit tests
// answer by the box's rectangle.

#include "core/document/rendering/RenderObject.h"

namespace Tessaron {

class InlineFlowBox;
class RootInlineBox;

class InlineBox {
public:
    explicit InlineBox(RenderObject* renderer) : m_renderer(renderer) {}
    InlineBox(const InlineBox&) = delete;
    InlineBox& operator=(const InlineBox&) = delete;

    static void* operator new(size_t, RenderArena*);
    static void operator delete(void*, RenderArena*);
    // Boxes are freed through `destroy` only.
    static void operator delete(void*) {}

    virtual ~InlineBox() = default;
    virtual void destroy(RenderArena*);
    virtual void deleteLine(RenderArena*);
    virtual void extractLine();
    virtual void attachLine();
    virtual bool isLineBreak() const;
    virtual void adjustPosition(int dx, int dy);
    virtual void paint(PaintInfo&, int tx, int ty);
    virtual bool nodeAtPoint(const HitTestRequest&, HitTestResult&, int x, int y, int tx, int ty);
    virtual bool isInlineBox() const;
    virtual bool isInlineFlowBox() const;
    virtual bool isInlineTextBox() const;
    virtual bool isRootInlineBox() const;
    virtual void setConstructed();
    virtual bool isLeaf() const;
    virtual int topOverflow() const;
    virtual int bottomOverflow() const;
    virtual int leftOverflow() const;
    virtual int rightOverflow() const;
    virtual int caretMinOffset() const;
    virtual int caretMaxOffset() const;
    virtual unsigned caretMaxRenderedOffset() const;
    virtual void clearTruncation();
    virtual int selectionState();
    virtual bool canAccommodateEllipsis(bool ltr, int blockEdge, int ellipsisWidth);
    virtual int placeEllipsisBox(bool ltr, int blockEdge, int ellipsisWidth, bool& foundBox);
    // The box's height (the line's measure of it; set by whoever lays the line out).
    virtual int height() const { return m_height; }

    RenderObject* renderer() const { return m_renderer; }
    InlineFlowBox* parent() const { return m_parent; }
    void setParent(InlineFlowBox* parent) { m_parent = parent; }
    InlineBox* nextOnLine() const { return m_next; }
    InlineBox* prevOnLine() const { return m_prev; }
    void setNextOnLine(InlineBox* next) { m_next = next; }
    void setPrevOnLine(InlineBox* prev) { m_prev = prev; }
    // The root box of the line this box sits on.
    RootInlineBox* root();
    // Takes the box off its line.
    void remove();

    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    void setX(int x) { m_x = x; }
    void setY(int y) { m_y = y; }
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }

    bool isFirstLineStyle() const { return m_firstLine; }
    void setFirstLineStyleBit(bool firstLine) { m_firstLine = firstLine; }
    bool isConstructed() const { return m_constructed; }
    bool extracted() const { return m_extracted; }
    void setExtracted(bool extracted = true) { m_extracted = extracted; }
    bool isDirty() const { return m_dirty; }
    void markDirty(bool dirty = true) { m_dirty = dirty; }

    // Dirties the box and, in a flow box, the boxes below it.
    virtual void dirtyLineBoxes() { markDirty(); }

    int paintCount() const { return m_paintCount; }
    int hitTestCount() const { return m_hitTestCount; }

protected:
    RenderObject* m_renderer;
    InlineBox* m_next = nullptr;
    InlineBox* m_prev = nullptr;
    InlineFlowBox* m_parent = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_firstLine = false;
    bool m_constructed = false;
    bool m_extracted = false;
    bool m_dirty = false;
    int m_paintCount = 0;
    int m_hitTestCount = 0;
};

// A box with children on the line, one per line of an inline or block renderer, linked to the
// renderer's boxes of the lines before and after it; its overflow is set by layout.
class InlineFlowBox : public InlineBox {
public:
    explicit InlineFlowBox(RenderObject* renderer) : InlineBox(renderer) {}

    void deleteLine(RenderArena*) override;
    void extractLine() override;
    void attachLine() override;
    void adjustPosition(int dx, int dy) override;
    void paint(PaintInfo&, int tx, int ty) override;
    bool nodeAtPoint(const HitTestRequest&, HitTestResult&, int x, int y, int tx, int ty) override;
    bool isInlineFlowBox() const override { return true; }
    bool isLeaf() const override { return false; }
    int topOverflow() const override { return m_topOverflow; }
    int bottomOverflow() const override { return m_bottomOverflow; }
    int leftOverflow() const override { return m_leftOverflow; }
    int rightOverflow() const override { return m_rightOverflow; }
    void dirtyLineBoxes() override;

    // The overflow reaches the box's own rectangle until layout sets it.
    void setVerticalOverflow(int top, int bottom) {
        m_topOverflow = top;
        m_bottomOverflow = bottom;
    }
    void setHorizontalOverflow(int left, int right) {
        m_leftOverflow = left;
        m_rightOverflow = right;
    }

    InlineFlowBox* prevLineBox() const { return m_prevLine; }
    InlineFlowBox* nextLineBox() const { return m_nextLine; }
    void setPreviousLineBox(InlineFlowBox* box) { m_prevLine = box; }
    void setNextLineBox(InlineFlowBox* box) { m_nextLine = box; }

    InlineBox* firstChild() const { return m_firstChild; }
    InlineBox* lastChild() const { return m_lastChild; }
    void addToLine(InlineBox* child);
    void removeChild(InlineBox* child);

private:
    InlineFlowBox* m_prevLine = nullptr;
    InlineFlowBox* m_nextLine = nullptr;
    InlineBox* m_firstChild = nullptr;
    InlineBox* m_lastChild = nullptr;
    int m_topOverflow = 0;
    int m_bottomOverflow = 0;
    int m_leftOverflow = 0;
    int m_rightOverflow = 0;
};

// The root of one line of a block: the lines before and after it, its selection top and the
// dirty flag that tells layout to redo the line.
class RootInlineBox : public InlineFlowBox {
public:
    explicit RootInlineBox(RenderObject* block) : InlineFlowBox(block) {}

    bool isRootInlineBox() const override { return true; }

    RootInlineBox* prevRootBox() const { return static_cast<RootInlineBox*>(prevLineBox()); }
    RootInlineBox* nextRootBox() const { return static_cast<RootInlineBox*>(nextLineBox()); }
    int selectionTop() const { return m_selectionTop; }
    void setSelectionTop(int top) { m_selectionTop = top; }

private:
    int m_selectionTop = 0;
};

// A run of a text renderer on a line.
class InlineTextBox : public InlineBox {
public:
    explicit InlineTextBox(RenderObject* text) : InlineBox(text) {}
    bool isInlineTextBox() const override { return true; }
    void deleteLine(RenderArena*) override;

    // The renderer's runs, in order.
    InlineTextBox* prevTextBox() const { return m_prevTextBox; }
    InlineTextBox* nextTextBox() const { return m_nextTextBox; }
    void setPreviousTextBox(InlineTextBox* box) { m_prevTextBox = box; }
    void setNextTextBox(InlineTextBox* box) { m_nextTextBox = box; }

private:
    InlineTextBox* m_prevTextBox = nullptr;
    InlineTextBox* m_nextTextBox = nullptr;
};

} // namespace Tessaron
