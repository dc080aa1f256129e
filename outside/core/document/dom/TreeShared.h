#pragma once
// Stand-in: the tree-shared count and parent link, with nodes its one user.
// Tree sharing: the count of references held from outside the tree plus the parent link. A node
// with a parent is kept alive by the tree, whatever its count; the release that leaves the count
// at 0 or below while the node has no parent deletes it through removedLastRef.

namespace Tessaron {

class Node;

template <typename T> class TreeShared {
public:
    TreeShared() = default;
    TreeShared(const TreeShared&) = delete;
    TreeShared& operator=(const TreeShared&) = delete;
    virtual ~TreeShared() = default;

    void ref() { ++m_refCount; }
    void deref();

    int refCount() const { return m_refCount; }
    bool hasOneRef() const { return m_refCount == 1; }

    T* parent() const { return m_parent; }
    void setParent(T* parent) { m_parent = parent; }

protected:
    // Deletes the object; a class that must outlive its last reference overrides it.
    virtual void removedLastRef();

private:
    int m_refCount = 1;
    T* m_parent = nullptr;
};

// Nodes are the one user; their release rule is the system's own.
template <> void TreeShared<Node>::deref();
template <> void TreeShared<Node>::removedLastRef();

} // namespace Tessaron
