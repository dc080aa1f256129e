#pragma once
// Stand-in: the template library's hash map, kept whole.
// A map from keys to values in a HashTable. Entries are KeyValuePairs: `first` is the key,
// `second` the mapped value. Integer and pointer keys may not be 0 or -1 (the empty and deleted
// markers).

#include "zarn/HashTable.h"

namespace Zarn {

template <
    typename KeyArg, typename MappedArg, typename HashArg = typename DefaultHash<KeyArg>::Hash,
    typename KeyTraitsArg = HashTraits<KeyArg>, typename MappedTraitsArg = HashTraits<MappedArg>>
class HashMap
    : public HashTableCounters<HashMap<KeyArg, MappedArg, HashArg, KeyTraitsArg, MappedTraitsArg>> {
    friend class HashTableCounters<HashMap>;

public:
    using KeyType = KeyArg;
    using MappedType = MappedArg;
    using ValueType = KeyValuePair<KeyArg, MappedArg>;
    using KeyTraits = KeyTraitsArg;
    using MappedTraits = MappedTraitsArg;

private:
    using ValueTraits = KeyValuePairHashTraits<KeyTraitsArg, MappedTraitsArg>;
    using Table = HashTable<KeyArg, ValueType, KeyValuePairKeyExtractor<ValueType>, HashArg,
                            ValueTraits, KeyTraitsArg>;
    using Identity = IdentityHashTranslator<HashArg>;

public:
    using iterator = typename Table::iterator;
    using const_iterator = typename Table::const_iterator;
    using AddResult = std::pair<iterator, bool>;

    iterator begin() { return m_table.begin(); }
    iterator end() { return m_table.end(); }
    const_iterator begin() const { return m_table.begin(); }
    const_iterator end() const { return m_table.end(); }

    iterator find(const KeyType& key) { return m_table.template find<Identity>(key); }
    const_iterator find(const KeyType& key) const { return m_table.template find<Identity>(key); }
    bool contains(const KeyType& key) const { return m_table.template contains<Identity>(key); }

    // The mapped value, or the mapped type's empty value (0, null) when the key is absent.
    MappedType get(const KeyType& key) const {
        const ValueType* entry = m_table.template lookup<Identity>(key);
        return entry ? entry->second : MappedTraits::emptyValue();
    }

    // Translator lookups: Translator::hash(const T&), Translator::equal(const KeyType&,
    // const T&).
    template <typename T, typename Translator> iterator find(const T& key) {
        return m_table.template find<Translator>(key);
    }
    template <typename T, typename Translator> const_iterator find(const T& key) const {
        return m_table.template find<Translator>(key);
    }
    template <typename T, typename Translator> bool contains(const T& key) const {
        return m_table.template contains<Translator>(key);
    }

    // Adds the entry when the key is absent; an entry already present keeps its value.
    template <typename V> AddResult add(const KeyType& key, V&& mapped) {
        return m_table.template addWith<Identity>(key, storeEntry<V>(std::forward<V>(mapped)));
    }

    // Adds through a translator when the key is absent: Translator::translate(KeyType& slot,
    // const T&, unsigned hash) stores the new key, given the hash already computed.
    template <typename T, typename Translator, typename V> AddResult add(const T& key, V&& mapped) {
        return m_table.template addWith<Translator>(
            key, [&mapped](ValueType& slot, const T& k, unsigned hash) {
                Translator::translate(slot.first, k, hash);
                slot.second = std::forward<V>(mapped);
            });
    }

    // Adds the entry, or replaces the value of the entry already present.
    template <typename V> AddResult set(const KeyType& key, V&& mapped) {
        AddResult result =
            m_table.template addWith<Identity>(key, storeEntry<V>(std::forward<V>(mapped)));
        if (!result.second && result.first != end())
            result.first->second = std::forward<V>(mapped); // not moved from: nothing was added
        return result;
    }

    void remove(const KeyType& key) { m_table.remove(find(key)); }
    void remove(iterator it) { m_table.remove(it); }

    // Removes the entry and hands back its value; the empty value when it was absent.
    MappedType take(const KeyType& key) {
        iterator it = find(key);
        if (it == end())
            return MappedTraits::emptyValue();
        MappedType result = std::move(it->second);
        m_table.remove(it);
        return result;
    }

    void clear() { m_table.clear(); }
    void swap(HashMap& other) { m_table.swap(other.m_table); }

    // Range views over the keys or the values alone, for range-for loops.
    template <typename Iterator, typename Member, Member ValueType::*field> class Projection {
    public:
        class ProjectedIterator {
        public:
            explicit ProjectedIterator(Iterator it) : m_it(it) {}
            auto& operator*() const { return (*m_it).*field; }
            auto* operator->() const { return &((*m_it).*field); }
            ProjectedIterator& operator++() {
                ++m_it;
                return *this;
            }
            bool operator==(const ProjectedIterator& other) const { return m_it == other.m_it; }

        private:
            Iterator m_it;
        };
        Projection(Iterator begin, Iterator end) : m_begin(begin), m_end(end) {}
        ProjectedIterator begin() const { return ProjectedIterator(m_begin); }
        ProjectedIterator end() const { return ProjectedIterator(m_end); }

    private:
        Iterator m_begin, m_end;
    };

    auto keys() const {
        return Projection<const_iterator, KeyType, &ValueType::first>(begin(), end());
    }
    auto values() { return Projection<iterator, MappedType, &ValueType::second>(begin(), end()); }
    auto values() const {
        return Projection<const_iterator, MappedType, &ValueType::second>(begin(), end());
    }

private:
    template <typename V> static auto storeEntry(V&& mapped) {
        return [value = &mapped](ValueType& slot, const KeyType& key, unsigned) {
            slot.first = key;
            slot.second = std::forward<V>(*value);
        };
    }

    Table m_table;
};

template <typename K, typename M, typename H, typename KT, typename MT, typename Vec>
void copyKeysToVector(const HashMap<K, M, H, KT, MT>& map, Vec& vector) {
    copyRangeToVector(map.keys(), map.size(), vector);
}

template <typename K, typename M, typename H, typename KT, typename MT, typename Vec>
void copyValuesToVector(const HashMap<K, M, H, KT, MT>& map, Vec& vector) {
    copyRangeToVector(map.values(), map.size(), vector);
}

template <typename K, typename M, typename H, typename KT, typename MT>
void deleteAllValues(const HashMap<K, M, H, KT, MT>& map) {
    for (const auto& entry : map)
        delete entry.second;
}

template <typename K, typename M, typename H, typename KT, typename MT>
void deleteAllKeys(const HashMap<K, M, H, KT, MT>& map) {
    for (const auto& entry : map)
        delete entry.first;
}

} // namespace Zarn

using Zarn::copyKeysToVector;
using Zarn::copyValuesToVector;
using Zarn::deleteAllKeys;
using Zarn::HashMap;
