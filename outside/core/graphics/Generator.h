#pragma once
// Stand-in: the fill generator base, one pure fill call; kept whole.
// Generator: the base of fills made by code rather than by one colour (gradients, generated
// images). Reference counted and deleted through the virtual destructor; it sits here, below
// the graphics units, so that the graphics context can hold one.

#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class FloatRect;
class GraphicsContext;

class Generator : public RefCounted<Generator>, public Zarn::FastAllocBase {
public:
    virtual ~Generator() = default;

    virtual void fill(GraphicsContext*, const FloatRect&) = 0;
};

} // namespace Tessaron
