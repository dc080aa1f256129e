#pragma once
// Stand-in: the accessibility cache's process-wide switch and its record of changed children.
// The renderers it was told had their children change are kept in order; it makes no
// accessibility objects.

#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"
#include "zarn/Vector.h"

namespace Tessaron {

class RenderObject;

class AXObjectCache : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    static bool accessibilityEnabled() { return s_accessibilityEnabled; }
    static void setAccessibilityEnabled(bool enabled) { s_accessibilityEnabled = enabled; }

    void childrenChanged(RenderObject* renderer) { m_childrenChanged.append(renderer); }
    Zarn::Vector<RenderObject*>& childrenChangedRecord() { return m_childrenChanged; }

private:
    static inline bool s_accessibilityEnabled = false;
    Zarn::Vector<RenderObject*> m_childrenChanged;
};

} // namespace Tessaron
