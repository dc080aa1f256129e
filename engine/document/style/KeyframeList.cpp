/*
 * Keeps keyframes in rising key order as they are inserted, one entry per key, and beside them a
 * set of animated property numbers. The two are filled by separate calls: insert leaves the set
 * alone and addProperty leaves the keyframes alone, while clear empties both.
 */
#include "document/style/KeyframeList.h"

namespace Tessaron {

KeyframeList::~KeyframeList() {
    clear();
}

bool KeyframeList::operator==(const KeyframeList& other) const {
    if (m_keyframes.size() != other.m_keyframes.size())
        return false;
    // Both lists are sorted without duplicate keys, so comparing index by index is enough.
    for (size_t i = 0; i < m_keyframes.size(); ++i) {
        const KeyframeValue& a = m_keyframes[i];
        const KeyframeValue& b = other.m_keyframes[i];
        if (a.key() != b.key())
            return false;
        const RenderStyle* styleA = a.style();
        const RenderStyle* styleB = b.style();
        // A shared style matches by pointer; otherwise a null on one side alone means a
        // difference.
        if (styleA != styleB && (!styleA || !styleB || !(*styleA == *styleB)))
            return false;
    }
    return true;
}

void KeyframeList::insert(float key, PassRefPtr<RenderStyle> style) {
    // Written so that NaN fails too: it would otherwise land out of order at the end.
    if (!(key >= 0 && key <= 1))
        return;
    size_t i = 0;
    for (; i < m_keyframes.size(); ++i) {
        if (m_keyframes[i].key() == key) {
            m_keyframes[i].setStyle(style);
            return;
        }
        // With keys 0 and 1 stored, 0.5 stops here at index 1 and is inserted between them.
        if (m_keyframes[i].key() > key)
            break;
    }
    KeyframeValue keyframe;
    keyframe.setKey(key);
    keyframe.setStyle(style);
    if (i == m_keyframes.size())
        m_keyframes.append(std::move(keyframe));
    else
        m_keyframes.insert(i, std::move(keyframe));
}

void KeyframeList::clear() {
    m_keyframes.clear();
    m_properties.clear();
}

void KeyframeList::addProperty(int property) {
    if (property != 0 && property != -1)
        m_properties.add(property);
}

bool KeyframeList::containsProperty(int property) const {
    return property != 0 && property != -1 && m_properties.contains(property);
}

} // namespace Tessaron
