#pragma once
// Stand-in: the canvas gradient as the holder of its gradient; colour stops are the gradient's.
// CanvasGradient: the script-visible gradient of a canvas; it owns the gradient it draws with.
// The gradient is held through its Generator base, so this canvas-side class needs nothing from
// the graphics units.

#include "core/graphics/Generator.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CanvasGradient : public RefCounted<CanvasGradient>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<CanvasGradient> create(PassRefPtr<Generator> gradient) {
        return adoptRef(new CanvasGradient(gradient));
    }

    Generator* gradient() const { return m_gradient.get(); }

private:
    explicit CanvasGradient(PassRefPtr<Generator> gradient) : m_gradient(gradient) {}

    RefPtr<Generator> m_gradient;
};

} // namespace Tessaron
