#pragma once
// Stand-in: the style's cursor list, its entries and its comparison.
// The cursor images of a style: each a hot spot and a handle on the cached image, in order of
// preference. Counted and shared by the styles that inherit it.

#include "cache/CachedResourceHandle.h"
#include "core/cache/CachedImage.h"
#include "core/graphics/geometry/IntPoint.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/Vector.h"

namespace Tessaron {

struct CursorData {
    IntPoint hotSpot;
    CachedResourceHandle<CachedImage> image;

    // The hot spot's two values and the image.
    bool operator==(const CursorData& o) const {
        return hotSpot == o.hotSpot && image.get() == o.image.get();
    }
};

class CursorList : public RefCounted<CursorList>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<CursorList> create() { return adoptRef(new CursorList); }

    size_t size() const { return m_entries.size(); }
    const CursorData& operator[](size_t i) const { return m_entries[i]; }
    void append(const CursorData& entry) { m_entries.append(entry); }

    bool operator==(const CursorList& o) const {
        if (size() != o.size())
            return false;
        for (size_t i = 0; i < size(); ++i) {
            if (!(m_entries[i] == o.m_entries[i]))
                return false;
        }
        return true;
    }

private:
    CursorList() = default;

    Zarn::Vector<CursorData> m_entries;
};

} // namespace Tessaron
