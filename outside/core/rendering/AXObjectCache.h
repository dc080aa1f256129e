#pragma once
// The document's accessibility cache (stand-in): the process-wide switch, and the renderers
// whose children it was told changed, in order.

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
