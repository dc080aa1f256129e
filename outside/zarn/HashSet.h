#pragma once
// Stand-in: the template library's hash set, kept whole.
// A set of keys in a HashTable. Integer and pointer keys may not be 0 or -1 (the empty and
// deleted markers).

#include "zarn/HashTable.h"

namespace Zarn {

template <typename ValueArg, typename HashArg = typename DefaultHash<ValueArg>::Hash,
          typename TraitsArg = HashTraits<ValueArg>>
class HashSet : public HashTableCounters<HashSet<ValueArg, HashArg, TraitsArg>> {
    friend class HashTableCounters<HashSet>;

    using Table =
        HashTable<ValueArg, ValueArg, IdentityExtractor<ValueArg>, HashArg, TraitsArg, TraitsArg>;
    using Identity = IdentityHashTranslator<HashArg>;

public:
    using ValueType = ValueArg;
    using ValueTraits = TraitsArg;
    // Keys must not change in place, so both iterators are read-only.
    using iterator = typename Table::const_iterator;
    using const_iterator = typename Table::const_iterator;
    using AddResult = std::pair<iterator, bool>;

    iterator begin() const { return m_table.begin(); }
    iterator end() const { return m_table.end(); }

    iterator find(const ValueType& value) const { return m_table.template find<Identity>(value); }
    bool contains(const ValueType& value) const {
        return m_table.template contains<Identity>(value);
    }

    // Translator lookups: Translator::hash(const T&), Translator::equal(const ValueType&,
    // const T&).
    template <typename T, typename Translator> iterator find(const T& value) const {
        return m_table.template find<Translator>(value);
    }
    template <typename T, typename Translator> bool contains(const T& value) const {
        return m_table.template contains<Translator>(value);
    }

    AddResult add(const ValueType& value) {
        return convert(m_table.template addWith<Identity>(
            value, [](ValueType& slot, const ValueType& key, unsigned) { slot = key; }));
    }

    // Adds through a translator when no equal value is present: Translator::translate(
    // ValueType& slot, const T&, unsigned hash) stores the new value into the empty slot,
    // given the hash already computed.
    template <typename T, typename Translator> AddResult add(const T& value) {
        return convert(m_table.template addWith<Translator>(
            value, [](ValueType& slot, const T& key, unsigned hash) {
                Translator::translate(slot, key, hash);
            }));
    }

    void remove(const ValueType& value) { m_table.remove(find(value)); }
    void remove(iterator it) { m_table.remove(it); }

    // Removes the value and hands it back; the empty value when it was absent.
    ValueType take(const ValueType& value) {
        iterator it = find(value);
        if (it == end())
            return TraitsArg::emptyValue();
        ValueType result = *it;
        m_table.remove(it);
        return result;
    }

    void clear() { m_table.clear(); }
    void swap(HashSet& other) { m_table.swap(other.m_table); }

private:
    static AddResult convert(typename Table::AddResult result) {
        return AddResult(result.first, result.second);
    }

    Table m_table;
};

template <typename V, typename H, typename T, typename Vec>
void copyToVector(const HashSet<V, H, T>& set, Vec& vector) {
    copyRangeToVector(set, set.size(), vector);
}

template <typename V, typename H, typename T> void deleteAllValues(const HashSet<V, H, T>& set) {
    for (const auto& value : set)
        delete value;
}

} // namespace Zarn

using Zarn::copyToVector;
using Zarn::HashSet;
