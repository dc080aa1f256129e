#pragma once
// The children of a container renderer: the ends of a doubly linked sibling chain whose links
// live in the children. Appending, inserting and removing keep the layers, the visible-content
// status, the lines, the layout flags and the accessibility cache up to date.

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

private:
    // The layer, visibility and line bookkeeping of a full append or insert, then the layout
    // marking and the accessibility report every append and insert makes.
    static void childAdded(RenderObject* owner, RenderObject* child, bool full,
                           bool dirtyLinesForPositioned);

    RenderObject* m_firstChild = nullptr;
    RenderObject* m_lastChild = nullptr;
};

} // namespace Tessaron
