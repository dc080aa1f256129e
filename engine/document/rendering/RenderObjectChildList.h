#pragma once
// The children of a container renderer: the ends of a doubly linked sibling chain whose links
// live in the children. Appending, inserting and removing keep the layers, the visible-content
// status, the lines, the layout flags and the accessibility cache up to date. The generated
// content of the before and after pseudo-elements lives among the children, in a container
// recognised by its pseudo type.

namespace Tessaron {

class RenderObject;

class RenderObjectChildList {
public:
    RenderObjectChildList() = default;
    RenderObjectChildList(const RenderObjectChildList&) = delete;
    RenderObjectChildList& operator=(const RenderObjectChildList&) = delete;

    RenderObject* firstChild() const { return m_firstChild; }
    RenderObject* lastChild() const { return m_lastChild; }

    // Empties the list as its owner goes: list markers and first-letter boxes are only taken
    // out (others own them), every other child is destroyed.
    void destroyLeftoverChildren();

    // Unlinks `oldChild` and returns it; null, changing nothing, when the child is not one of
    // this owner's.
    RenderObject* removeChildNode(RenderObject* owner, RenderObject* oldChild,
                                  bool fullRemove = true);
    void appendChildNode(RenderObject* owner, RenderObject* newChild, bool fullAppend = true);
    // Before `beforeChild`, raised out of anonymous blocks to the owner's level; appends when it
    // is null or lies elsewhere.
    void insertChildNode(RenderObject* owner, RenderObject* child, RenderObject* beforeChild,
                         bool fullInsert = true);

    // Brings the generated content of the before (3) or after (4) pseudo-element of `owner` up
    // to date with the pseudo style of `styledObject` (the owner when null): made, restyled,
    // rebuilt or destroyed.
    void updateBeforeAfterContent(RenderObject* owner, int pseudoType,
                                  RenderObject* styledObject = nullptr);
    // The counters shown in both pseudo-elements' content must be looked up again.
    void invalidateCounters(RenderObject* owner);

private:
    // The layer, visibility and line bookkeeping of a full append or insert, then the layout
    // marking and the accessibility report every append and insert makes.
    static void childAdded(RenderObject* owner, RenderObject* child, bool full,
                           bool dirtyLinesForPositioned);

    RenderObject* m_firstChild = nullptr;
    RenderObject* m_lastChild = nullptr;
};

} // namespace Tessaron
