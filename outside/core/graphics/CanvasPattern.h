#pragma once
// Stand-in: the canvas pattern as the holder of its pattern; no repetition parsing or origin flag.
// CanvasPattern: the script-visible pattern of a canvas; it owns the pattern it draws with.

#include "core/graphics/Pattern.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CanvasPattern : public RefCounted<CanvasPattern>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<CanvasPattern> create(PassRefPtr<Pattern> pattern) {
        return adoptRef(new CanvasPattern(pattern));
    }

    Pattern* pattern() const { return m_pattern.get(); }

private:
    explicit CanvasPattern(PassRefPtr<Pattern> pattern) : m_pattern(pattern) {}

    RefPtr<Pattern> m_pattern;
};

} // namespace Tessaron
