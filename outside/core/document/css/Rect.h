#pragma once
// Stand-in: the rect value's four primitive values; kept whole.
// Rect: four shared primitive values, top, right, bottom and left, as a rect() value or a
// border image's slices give them. Any may be null.

#include "core/document/css/CSSPrimitiveValue.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class Rect : public RefCounted<Rect>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<Rect> create() { return adoptRef(new Rect); }

    CSSPrimitiveValue* top() const { return m_top.get(); }
    CSSPrimitiveValue* right() const { return m_right.get(); }
    CSSPrimitiveValue* bottom() const { return m_bottom.get(); }
    CSSPrimitiveValue* left() const { return m_left.get(); }

    void setTop(PassRefPtr<CSSPrimitiveValue> value) { m_top = value; }
    void setRight(PassRefPtr<CSSPrimitiveValue> value) { m_right = value; }
    void setBottom(PassRefPtr<CSSPrimitiveValue> value) { m_bottom = value; }
    void setLeft(PassRefPtr<CSSPrimitiveValue> value) { m_left = value; }

private:
    Rect() = default;

    RefPtr<CSSPrimitiveValue> m_top;
    RefPtr<CSSPrimitiveValue> m_right;
    RefPtr<CSSPrimitiveValue> m_bottom;
    RefPtr<CSSPrimitiveValue> m_left;
};

} // namespace Tessaron
