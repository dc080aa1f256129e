#pragma once
// Stand-in: the template library's key and value traits for the hash tables, kept whole.
// What a hash table needs to know about its keys and values: the empty value that fills a
// fresh slot, the deleted value that marks a removed one, and whether an all-zero slot array is
// already a table of empty values (then slot arrays come zeroed from the allocator and nothing
// is constructed).
//
// Integers and pointers use 0 for empty and -1 for deleted. A class key whose empty value is
// its null state and whose deleted value is a special pointer (a string or a counted pointer)
// gets both from SimpleClassHashTraits: it needs a constructor from HashTableDeletedValue and
// isHashTableDeletedValue(), and its default-constructed (all-zero) state must be the empty
// value that isEmptyValue() recognises.

#include "zarn/HashFunctions.h"
#include "zarn/RefPtr.h"

#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace Zarn {

template <typename T> struct GenericHashTraits {
    using TraitType = T;
    static constexpr bool emptyValueIsZero = false;
    static constexpr bool needsDestruction = !std::is_trivially_destructible_v<T>;
    static T emptyValue() { return T(); }
    static bool isEmptyValue(const T& value) { return value == emptyValue(); }
};

template <typename T, typename = void> struct HashTraits : GenericHashTraits<T> {};

// Integers: 0 is empty and -1 deleted, so neither can be stored as a key.
template <typename T>
struct HashTraits<T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
    : GenericHashTraits<T> {
    static constexpr bool emptyValueIsZero = true;
    static T emptyValue() { return static_cast<T>(0); }
    static bool isEmptyValue(T value) { return value == static_cast<T>(0); }
    static void constructDeletedValue(T& slot) { slot = static_cast<T>(-1); }
    static bool isDeletedValue(T value) { return value == static_cast<T>(-1); }
};

// Floating-point values may be stored but not used as keys.
template <typename T>
struct HashTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : GenericHashTraits<T> {
    static constexpr bool emptyValueIsZero = true;
};

template <typename P> struct HashTraits<P*, void> : GenericHashTraits<P*> {
    static constexpr bool emptyValueIsZero = true;
    static P* emptyValue() { return nullptr; }
    static bool isEmptyValue(P* value) { return !value; }
    static void constructDeletedValue(P*& slot) { slot = deletedPointer(); }
    static bool isDeletedValue(P* value) { return value == deletedPointer(); }
    static P* deletedPointer() { return reinterpret_cast<P*>(static_cast<uintptr_t>(-1)); }
};

// Null-state classes with a deleted value made through HashTableDeletedValue.
template <typename T> struct SimpleClassHashTraits : GenericHashTraits<T> {
    static constexpr bool emptyValueIsZero = true;
    static bool isEmptyValue(const T& value) {
        if constexpr (requires { value.isNull(); })
            return value.isNull();
        else
            return !value;
    }
    static void constructDeletedValue(T& slot) { new (&slot) T(HashTableDeletedValue); }
    static bool isDeletedValue(const T& value) { return value.isHashTableDeletedValue(); }
};

template <typename P> struct HashTraits<RefPtr<P>, void> : SimpleClassHashTraits<RefPtr<P>> {};

// Map entries: a key and its mapped value. An entry is empty or deleted when its key is.
template <typename K, typename V> struct KeyValuePair {
    using KeyType = K;
    using MappedType = V;

    KeyValuePair() = default;
    template <typename A, typename B>
    KeyValuePair(A&& k, B&& v) : first(std::forward<A>(k)), second(std::forward<B>(v)) {}

    K first;
    V second;
};

template <typename KeyTraitsArg, typename MappedTraitsArg>
struct KeyValuePairHashTraits
    : GenericHashTraits<
          KeyValuePair<typename KeyTraitsArg::TraitType, typename MappedTraitsArg::TraitType>> {
    using KeyTraits = KeyTraitsArg;
    using MappedTraits = MappedTraitsArg;
    using TraitType = KeyValuePair<typename KeyTraits::TraitType, typename MappedTraits::TraitType>;

    static constexpr bool emptyValueIsZero =
        KeyTraits::emptyValueIsZero && MappedTraits::emptyValueIsZero;
    static TraitType emptyValue() {
        return TraitType(KeyTraits::emptyValue(), MappedTraits::emptyValue());
    }
    static bool isEmptyValue(const TraitType& value) {
        return KeyTraits::isEmptyValue(value.first);
    }
    // Only the key is made; the mapped value of a deleted entry has been destroyed.
    static void constructDeletedValue(TraitType& slot) {
        KeyTraits::constructDeletedValue(slot.first);
    }
    static bool isDeletedValue(const TraitType& value) {
        return KeyTraits::isDeletedValue(value.first);
    }
};

} // namespace Zarn

using Zarn::GenericHashTraits;
using Zarn::HashTraits;
using Zarn::KeyValuePair;
using Zarn::SimpleClassHashTraits;
