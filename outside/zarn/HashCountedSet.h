#pragma once
// Stand-in: the template library's counted set, kept whole.
// A multiset: each value with the number of times it was added.

#include "zarn/HashMap.h"

namespace Zarn {

template <typename Value, typename HashArg = typename DefaultHash<Value>::Hash,
          typename TraitsArg = HashTraits<Value>>
class HashCountedSet : public HashTableCounters<HashCountedSet<Value, HashArg, TraitsArg>> {
    friend class HashTableCounters<HashCountedSet>;

    using Map = HashMap<Value, unsigned, HashArg, TraitsArg>;

public:
    using ValueType = Value;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;
    using AddResult = typename Map::AddResult;

    iterator begin() { return m_table.begin(); }
    iterator end() { return m_table.end(); }
    const_iterator begin() const { return m_table.begin(); }
    const_iterator end() const { return m_table.end(); }

    iterator find(const Value& value) { return m_table.find(value); }
    const_iterator find(const Value& value) const { return m_table.find(value); }
    bool contains(const Value& value) const { return m_table.contains(value); }
    unsigned count(const Value& value) const { return m_table.get(value); }

    // Raises the value's count by one; the result says whether the value is new.
    AddResult add(const Value& value) {
        AddResult result = m_table.add(value, 0u);
        if (result.first != m_table.end())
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
        m_table.remove(it);
        return true;
    }

    // Removes the value whatever its count.
    void removeAll(const Value& value) { m_table.remove(value); }
    void removeAll(iterator it) { m_table.remove(it); }

    void clear() { m_table.clear(); }

private:
    Map m_table; // the counts, keyed by value; read by HashTableCounters under this name
};

} // namespace Zarn

using Zarn::HashCountedSet;
