#pragma once
// The keyframes of one named animation of one renderer, sorted by key with at most one per key,
// and the properties they animate.

#include "core/document/style/RenderStyle.h"
#include "platform/text/AtomicString.h"
#include "zarn/HashSet.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class RenderObject;

class KeyframeValue {
public:
    // An empty keyframe: key -1, no style.
    KeyframeValue() = default;

    float key() const { return m_key; }
    void setKey(float key) { m_key = key; }
    const RenderStyle* style() const { return m_style.get(); }
    void setStyle(PassRefPtr<RenderStyle> style) { m_style = style; }

private:
    float m_key = -1;
    RefPtr<RenderStyle> m_style;
};

class KeyframeList {
public:
    typedef Zarn::HashSet<int> PropertySet;

    KeyframeList(RenderObject* renderer, const AtomicString& animationName)
        : m_animationName(animationName), m_renderer(renderer) {}
    ~KeyframeList();

    KeyframeList(const KeyframeList&) = delete;
    KeyframeList& operator=(const KeyframeList&) = delete;

    // The same keys and equal styles pair by pair; names and properties are not compared.
    bool operator==(const KeyframeList&) const;
    bool operator!=(const KeyframeList& other) const { return !(*this == other); }

    const AtomicString& animationName() const { return m_animationName; }
    RenderObject* renderer() const { return m_renderer; }

    // A key outside [0, 1], or NaN, is ignored; a key there already takes the new style.
    void insert(float key, PassRefPtr<RenderStyle>);
    // Releases every style and empties the keyframes and the properties.
    void clear();

    // 0 and -1 are no property and are not kept.
    void addProperty(int property);
    bool containsProperty(int property) const;
    const PropertySet& properties() const { return m_properties; }

    bool isEmpty() const { return m_keyframes.isEmpty(); }
    size_t size() const { return m_keyframes.size(); }
    const KeyframeValue& operator[](size_t index) const { return m_keyframes[index]; }
    const KeyframeValue* begin() const { return m_keyframes.begin(); }
    const KeyframeValue* end() const { return m_keyframes.end(); }

private:
    AtomicString m_animationName;
    Zarn::Vector<KeyframeValue> m_keyframes;
    PropertySet m_properties;
    RenderObject* m_renderer;
};

} // namespace Tessaron
