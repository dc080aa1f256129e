#pragma once
// Stand-in: the shadow chain node with its comparison and its copy and delete in loops.
// ShadowData: one shadow of a chain (offsets, blur, style and colour) owning the rest of the
// chain. Copying a node copies the rest of its chain, destroying it destroys the rest; both walk
// the chain in a loop, since a style can hold more shadows than the stack is deep.

#include "core/graphics/Color.h"
#include "zarn/FastMalloc.h"

namespace Tessaron {

enum ShadowStyle { NormalShadow = 0, InsetShadow = 1 };

class ShadowData : public Zarn::FastAllocBase {
public:
    ShadowData() = default;
    ShadowData(int x, int y, int blur, ShadowStyle style, const Color& color)
        : m_x(x), m_y(y), m_blur(blur), m_style(style), m_color(color) {}
    ShadowData(const ShadowData&);
    ShadowData& operator=(const ShadowData&) = delete;
    ~ShadowData();

    // This node and the rest of both chains.
    bool operator==(const ShadowData&) const;
    bool operator!=(const ShadowData& o) const { return !(*this == o); }

    int x() const { return m_x; }
    int y() const { return m_y; }
    int blur() const { return m_blur; }
    ShadowStyle style() const { return static_cast<ShadowStyle>(m_style); }
    const Color& color() const { return m_color; }

    const ShadowData* next() const { return m_next; }
    ShadowData* next() { return m_next; }
    // Takes ownership; a different chain behind this node is deleted.
    void setNext(ShadowData*);

private:
    bool nodeEquals(const ShadowData& o) const {
        return m_x == o.m_x && m_y == o.m_y && m_blur == o.m_blur && m_style == o.m_style &&
               m_color == o.m_color;
    }

    int m_x = 0;
    int m_y = 0;
    int m_blur = 0;
    int m_style = NormalShadow;
    Color m_color;
    ShadowData* m_next = nullptr;
};

} // namespace Tessaron
