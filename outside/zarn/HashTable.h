#pragma once
// Stand-in: the template library's open-addressing hash table, kept whole.
// Open addressing over a power-of-two slot array, the engine under HashMap, HashSet and
// HashCountedSet.
//
// A slot is empty, deleted or live; the key's traits say which (0 and -1 for integers and
// pointers). A lookup starts at hash & mask; on the first collision it takes the step
// doubleHash(hash) | 1, odd so that the probe visits every slot. An empty slot ends the search;
// deleted slots are skipped, and an insertion reuses the last one it passed.
//
// Invariants, in plain counters:
//   keyCount + deletedCount < tableSize, so every probe meets an empty slot and ends;
//   (keyCount + deletedCount) * 2 < tableSize after every insertion: reaching half full
//   rebuilds the table (64 slots when it has none; double when keys fill a third, otherwise
//   the same size, which only sweeps out the deleted slots);
//   keyCount * 6 >= tableSize or tableSize <= 64 after every removal: a table that drops
//   below a sixth full is halved.
//
// Translators let callers look up and add with another type than the key (characters for a
// string key, a raw pointer for a counted one) so that no temporary key is built. A translator
// provides
//   static unsigned hash(const T&);
//   static bool equal(const Key& stored, const T&);
// and, to be used by add, a translate() documented at HashSet::add and HashMap::add.

#include "zarn/Assertions.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashFunctions.h"
#include "zarn/HashTraits.h"

#include <cstdint>
#include <iterator>
#include <new>
#include <utility>

namespace Zarn {

template <typename Value> struct IdentityExtractor {
    static const Value& extract(const Value& value) { return value; }
};

template <typename Pair> struct KeyValuePairKeyExtractor {
    static const typename Pair::KeyType& extract(const Pair& pair) { return pair.first; }
};

// Looks up with the table's own key type and hash functions.
template <typename HashFunctions> struct IdentityHashTranslator {
    template <typename T> static unsigned hash(const T& key) { return HashFunctions::hash(key); }
    template <typename T, typename U> static bool equal(const T& a, const U& b) {
        return HashFunctions::equal(a, b);
    }
};

// Walks the slot array, stopping at live slots only.
template <typename Table, bool isConst> class HashTableIterator {
public:
    using Value = typename Table::ValueType;
    using Slot = std::conditional_t<isConst, const Value, Value>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = Slot*;
    using reference = Slot&;

    HashTableIterator() = default;

    Slot& operator*() const { return *m_position; }
    Slot* operator->() const { return m_position; }
    Slot* get() const { return m_position; }

    HashTableIterator& operator++() {
        ++m_position;
        skipEmptyAndDeleted();
        return *this;
    }
    HashTableIterator operator++(int) {
        HashTableIterator old = *this;
        ++*this;
        return old;
    }

    operator HashTableIterator<Table, true>() const requires(!isConst) {
        return HashTableIterator<Table, true>(m_position, m_end);
    }

    friend bool operator==(const HashTableIterator& a, const HashTableIterator& b) {
        return a.m_position == b.m_position;
    }

private:
    friend Table;
    template <typename, bool> friend class HashTableIterator;

    HashTableIterator(Slot* position, Slot* end, bool skip = false)
        : m_position(position), m_end(end) {
        if (skip)
            skipEmptyAndDeleted();
    }

    void skipEmptyAndDeleted() {
        while (m_position != m_end && !Table::isLiveBucket(*m_position))
            ++m_position;
    }

    Slot* m_position = nullptr;
    Slot* m_end = nullptr;
};

template <typename Key, typename Value, typename Extractor, typename HashFunctions, typename Traits,
          typename KeyTraits>
class HashTable {
public:
    using KeyType = Key;
    using ValueType = Value;
    using iterator = HashTableIterator<HashTable, false>;
    using const_iterator = HashTableIterator<HashTable, true>;
    using AddResult = std::pair<iterator, bool>;

    static constexpr unsigned minimumTableSize = 64;
    // The slot count is a 32-bit word: past 2^31 slots the table stops the process rather than
    // wrap it.
    static constexpr unsigned maximumTableSize = 1u << 31;

    HashTable() = default;

    HashTable(const HashTable& other) {
        if (!other.m_keyCount)
            return;
        // Same size as the source: its load is legal there, and its deleted slots stay behind.
        m_table = allocateTable(other.m_tableSize);
        m_tableSize = other.m_tableSize;
        m_tableSizeMask = m_tableSize - 1;
        for (const Value& value : other)
            reinsert(Value(value));
        m_keyCount = other.m_keyCount;
    }

    HashTable(HashTable&& other) noexcept { swap(other); }

    HashTable& operator=(const HashTable& other) {
        HashTable copy(other);
        swap(copy);
        return *this;
    }

    HashTable& operator=(HashTable&& other) noexcept {
        HashTable taken(std::move(other));
        swap(taken);
        return *this;
    }

    ~HashTable() { deallocateTable(m_table, m_tableSize); }

    void swap(HashTable& other) {
        std::swap(m_table, other.m_table);
        std::swap(m_tableSize, other.m_tableSize);
        std::swap(m_tableSizeMask, other.m_tableSizeMask);
        std::swap(m_keyCount, other.m_keyCount);
        std::swap(m_deletedCount, other.m_deletedCount);
    }

    iterator begin() { return makeIterator(m_table, true); }
    iterator end() { return makeIterator(m_table + m_tableSize); }
    const_iterator begin() const { return makeConstIterator(m_table, true); }
    const_iterator end() const { return makeConstIterator(m_table + m_tableSize); }

    unsigned size() const { return m_keyCount; }
    unsigned capacity() const { return m_tableSize; }
    bool isEmpty() const { return !m_keyCount; }

    // The counters, for tests and for callers that report table statistics.
    unsigned tableSize() const { return m_tableSize; }
    unsigned keyCount() const { return m_keyCount; }
    unsigned deletedCount() const { return m_deletedCount; }

    // Adds when the key is absent: fill(Value& slot, const T& key, unsigned hash) stores the
    // entry into an empty slot. Returns the entry and whether it is new.
    template <typename Translator, typename T, typename Fill>
    AddResult addWith(const T& key, Fill&& fill) {
        if (!m_table)
            rehash(minimumTableSize, nullptr);

        unsigned h = Translator::hash(key);
        Value* deletedEntry = nullptr;
        Value* entry = probe(h, [&](Value& slot) {
            if (isEmptyBucket(slot))
                return true;
            if (isDeletedBucket(slot)) {
                deletedEntry = &slot;
                return false;
            }
            return Translator::equal(Extractor::extract(slot), key);
        });
        if (!isEmptyBucket(*entry))
            return AddResult(makeIterator(entry), false);

        if (deletedEntry) {
            new (deletedEntry) Value(Traits::emptyValue());
            entry = deletedEntry;
        }
        fill(*entry, key, h);
        if (!isLiveBucket(*entry)) {
            // The key is one of the two markers and cannot be stored: refuse it and leave the
            // slot as it was, rather than count a key that no lookup can find.
            if (isDeletedBucket(*entry)) {
                // A deleted key owns nothing: turn it into an empty one before destroying.
                new (const_cast<Key*>(&Extractor::extract(*entry))) Key(KeyTraits::emptyValue());
            }
            entry->~Value();
            if (deletedEntry)
                Traits::constructDeletedValue(*entry);
            else
                new (entry) Value(Traits::emptyValue());
            return AddResult(end(), false);
        }
        if (deletedEntry)
            --m_deletedCount;
        ++m_keyCount;

        if (static_cast<uint64_t>(m_keyCount + m_deletedCount) * 2 >= m_tableSize)
            entry = rehash(grownSize(), entry);
        checkInvariants();
        return AddResult(makeIterator(entry), true);
    }

    template <typename Translator, typename T> Value* lookup(const T& key) {
        return const_cast<Value*>(std::as_const(*this).template lookup<Translator>(key));
    }

    template <typename Translator, typename T> const Value* lookup(const T& key) const {
        if (!m_table)
            return nullptr;
        const Value* entry = probe(Translator::hash(key), [&](const Value& slot) {
            return isEmptyBucket(slot) ||
                   (!isDeletedBucket(slot) && Translator::equal(Extractor::extract(slot), key));
        });
        return isEmptyBucket(*entry) ? nullptr : entry;
    }

    template <typename Translator, typename T> iterator find(const T& key) {
        Value* entry = lookup<Translator>(key);
        return entry ? makeIterator(entry) : end();
    }

    template <typename Translator, typename T> const_iterator find(const T& key) const {
        const Value* entry = lookup<Translator>(key);
        return entry ? makeConstIterator(entry) : end();
    }

    template <typename Translator, typename T> bool contains(const T& key) const {
        return lookup<Translator>(key);
    }

    void remove(iterator it) {
        if (it == end())
            return;
        removeEntry(it.get());
    }

    void remove(const_iterator it) {
        if (it == end())
            return;
        removeEntry(const_cast<Value*>(it.get()));
    }

    void clear() {
        deallocateTable(m_table, m_tableSize);
        m_table = nullptr;
        m_tableSize = m_tableSizeMask = m_keyCount = m_deletedCount = 0;
    }

    static bool isEmptyBucket(const Value& value) {
        return KeyTraits::isEmptyValue(Extractor::extract(value));
    }
    static bool isDeletedBucket(const Value& value) {
        return KeyTraits::isDeletedValue(Extractor::extract(value));
    }
    static bool isLiveBucket(const Value& value) {
        return !isEmptyBucket(value) && !isDeletedBucket(value);
    }

private:
    iterator makeIterator(Value* position, bool skip = false) {
        return iterator(position, m_table + m_tableSize, skip);
    }
    const_iterator makeConstIterator(const Value* position, bool skip = false) const {
        return const_iterator(position, m_table + m_tableSize, skip);
    }

    unsigned grownSize() const {
        if (!m_tableSize)
            return minimumTableSize;
        if (static_cast<uint64_t>(m_keyCount) * 6 < static_cast<uint64_t>(m_tableSize) * 2)
            return m_tableSize;
        if (m_tableSize >= maximumTableSize)
            crashWithMessage("HashTable: slot count would pass 2147483648");
        return m_tableSize * 2;
    }

    void removeEntry(Value* entry) {
        ASSERT(isLiveBucket(*entry));
        entry->~Value();
        Traits::constructDeletedValue(*entry);
        --m_keyCount;
        ++m_deletedCount;
        if (static_cast<uint64_t>(m_keyCount) * 6 < m_tableSize && m_tableSize > minimumTableSize)
            rehash(m_tableSize / 2, nullptr);
    }

    static Value* allocateTable(unsigned size) {
        if constexpr (Traits::emptyValueIsZero) {
            return static_cast<Value*>(fastZeroedMalloc(size * sizeof(Value)));
        } else {
            Value* table = static_cast<Value*>(fastMalloc(size * sizeof(Value)));
            for (unsigned i = 0; i < size; ++i)
                new (table + i) Value(Traits::emptyValue());
            return table;
        }
    }

    // Deleted slots hold only their deleted key, which needs no destruction.
    static void deallocateTable(Value* table, unsigned size) {
        if constexpr (Traits::needsDestruction) {
            for (unsigned i = 0; i < size; ++i) {
                if (!isDeletedBucket(table[i]))
                    table[i].~Value();
            }
        }
        fastFree(table);
    }

    // Walks the slots of hash h in probe order until stop(slot) says so, and returns that slot.
    // The walk always ends: an empty slot stops every caller, and the counters keep one.
    // The first slot is tried before the step is computed: most walks end there.
    template <typename Stop> Value* probe(unsigned h, Stop&& stop) const {
        unsigned i = h & m_tableSizeMask;
        if (stop(m_table[i]))
            return m_table + i;
        const unsigned step = doubleHash(h) | 1;
        do
            i = (i + step) & m_tableSizeMask;
        while (!stop(m_table[i]));
        return m_table + i;
    }

    // Puts a live value into a table without deleted slots or equal keys.
    Value* reinsert(Value&& value) {
        Value* entry = probe(HashFunctions::hash(Extractor::extract(value)),
                             [](const Value& slot) { return isEmptyBucket(slot); });
        *entry = std::move(value);
        return entry;
    }

    // The counter invariants of the header comment, checked in debug builds.
    void checkInvariants() const {
        ASSERT(uint64_t(m_keyCount) + m_deletedCount < m_tableSize);
        ASSERT((uint64_t(m_keyCount) + m_deletedCount) * 2 < m_tableSize);
    }

    // Rebuilds at newSize and returns where the entry `tracked` went.
    Value* rehash(unsigned newSize, Value* tracked) {
        Value* oldTable = m_table;
        unsigned oldSize = m_tableSize;
        m_table = allocateTable(newSize);
        m_tableSize = newSize;
        m_tableSizeMask = newSize - 1;
        m_deletedCount = 0;
        Value* moved = nullptr;
        for (unsigned i = 0; i < oldSize; ++i) {
            if (!isLiveBucket(oldTable[i]))
                continue;
            Value* destination = reinsert(std::move(oldTable[i]));
            if (oldTable + i == tracked)
                moved = destination;
        }
        deallocateTable(oldTable, oldSize);
        checkInvariants();
        return moved;
    }

    // The layout the atom table's users rely on: slots, slot count, mask, keys, deleted.
    Value* m_table = nullptr;
    unsigned m_tableSize = 0;
    unsigned m_tableSizeMask = 0;
    unsigned m_keyCount = 0;
    unsigned m_deletedCount = 0;
};

// The counters every hash container shows, read from its member m_table (a HashTable, or a
// container that has these counters itself).
template <typename Container> class HashTableCounters {
public:
    unsigned size() const { return table().size(); }
    unsigned capacity() const { return table().capacity(); }
    bool isEmpty() const { return table().isEmpty(); }
    unsigned tableSize() const { return table().tableSize(); }
    unsigned keyCount() const { return table().keyCount(); }
    unsigned deletedCount() const { return table().deletedCount(); }

private:
    const auto& table() const { return static_cast<const Container*>(this)->m_table; }
};

// Replaces the vector's contents with the range's `size` elements.
template <typename Range, typename Vec>
void copyRangeToVector(const Range& range, size_t size, Vec& vector) {
    vector.resize(size);
    size_t i = 0;
    for (const auto& value : range)
        vector[i++] = value;
}

} // namespace Zarn
