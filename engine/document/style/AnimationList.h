#pragma once
// AnimationList: the ordered animation or transition descriptions of a style. A style record
// owns its list; the list shares its entries (a copy holds the same descriptions).

#include "document/style/Animation.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class AnimationList : public Zarn::FastAllocBase {
public:
    AnimationList() = default;
    // The same length and capacity, the same descriptions (each counted once more).
    AnimationList(const AnimationList&);
    AnimationList& operator=(const AnimationList&) = delete;

    // The same length and every pair matching, play states included.
    bool operator==(const AnimationList&) const;
    bool operator!=(const AnimationList& o) const { return !(*this == o); }

    // Repeats the values the front entries set over the entries behind them, property by
    // property, raising the is-set bits of the filled entries.
    void fillUnsetProperties();

    size_t size() const { return m_animations.size(); }
    size_t capacity() const { return m_animations.capacity(); }
    bool isEmpty() const { return m_animations.isEmpty(); }
    Animation* animation(size_t i) const { return m_animations[i].get(); }
    Animation* operator[](size_t i) const { return animation(i); }

    void append(PassRefPtr<Animation> animation) {
        m_animations.append(RefPtr<Animation>(animation));
    }
    void remove(size_t i) { m_animations.remove(i); }
    void resize(size_t n) { m_animations.resize(n); }

private:
    Zarn::Vector<RefPtr<Animation>> m_animations;
};

} // namespace Tessaron
