#pragma once
// Stand-in: the fill pattern, only its repeat flags; it holds no image.
// Pattern: an image repeated as a fill. Of it the canvas styles only pass the object on.

#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class Pattern : public RefCounted<Pattern>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<Pattern> create(bool repeatX, bool repeatY) {
        return adoptRef(new Pattern(repeatX, repeatY));
    }

    bool repeatX() const { return m_repeatX; }
    bool repeatY() const { return m_repeatY; }

private:
    Pattern(bool repeatX, bool repeatY) : m_repeatX(repeatX), m_repeatY(repeatY) {}

    bool m_repeatX;
    bool m_repeatY;
};

} // namespace Tessaron
