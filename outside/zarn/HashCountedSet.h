#pragma once
// A multiset: each value with the number of times it was added.

#include "zarn/HashMap.h"

namespace Zarn {

template <typename Value, typename HashArg = typename DefaultHash<Value>::Hash,
          typename TraitsArg = HashTraits<Value>>
class HashCountedSet {
    using Map = HashMap<Value, unsigned, HashArg, TraitsArg>;

public:
    using ValueType = Value;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;
    using AddResult = typename Map::AddResult;

    unsigned size() const { return m_map.size(); }
    unsigned capacity() const { return m_map.capacity(); }
    bool isEmpty() const { return m_map.isEmpty(); }
    unsigned tableSize() const { return m_map.tableSize(); }
    unsigned keyCount() const { return m_map.keyCount(); }
    unsigned deletedCount() const { return m_map.deletedCount(); }

    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }

    iterator find(const Value& value) { return m_map.find(value); }
    const_iterator find(const Value& value) const { return m_map.find(value); }
    bool contains(const Value& value) const { return m_map.contains(value); }
    unsigned count(const Value& value) const { return m_map.get(value); }

    // Raises the value's count by one; the result says whether the value is new.
    AddResult add(const Value& value) {
        AddResult result = m_map.add(value, 0u);
        if (result.first != m_map.end())
            ++result.first->second;
        return result;
    }

    // Lowers the count by one; true when that removed the value.
    bool remove(const Value& value) { return remove(find(value)); }
    bool remove(iterator it) {
        if (it == end())
            return false;
        if (--it->second)
            return false;
        m_map.remove(it);
        return true;
    }

    // Removes the value whatever its count.
    void removeAll(const Value& value) { m_map.remove(value); }
    void removeAll(iterator it) { m_map.remove(it); }

    void clear() { m_map.clear(); }

private:
    Map m_map;
};

} // namespace Zarn

using Zarn::HashCountedSet;
