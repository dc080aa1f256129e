#pragma once
// Stand-in: the reflection value; kept whole.
// A box reflection: the side it appears on, its distance from the box and its mask image.

#include "core/document/style/NinePieceImage.h"
#include "core/graphics/Length.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

enum EReflectionDirection { ReflectionBelow = 0, ReflectionAbove, ReflectionLeft, ReflectionRight };

class StyleReflection : public RefCounted<StyleReflection>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<StyleReflection> create() { return adoptRef(new StyleReflection); }

    // Direction, offset and mask.
    bool operator==(const StyleReflection& o) const {
        return m_direction == o.m_direction && m_offset == o.m_offset && m_mask == o.m_mask;
    }
    bool operator!=(const StyleReflection& o) const { return !(*this == o); }

    EReflectionDirection direction() const {
        return static_cast<EReflectionDirection>(m_direction);
    }
    Length offset() const { return m_offset; }
    const NinePieceImage& mask() const { return m_mask; }

    void setDirection(EReflectionDirection direction) { m_direction = direction; }
    void setOffset(Length offset) { m_offset = offset; }
    void setMask(const NinePieceImage& mask) { m_mask = mask; }

private:
    StyleReflection() = default;

    int m_direction = ReflectionBelow;
    Length m_offset = Length(0, Fixed);
    NinePieceImage m_mask;
};

} // namespace Tessaron
