#pragma once

// TZFHashedStringList: an unsorted list of UTF-16 strings, duplicates allowed,
// compared case-insensitively by lower-casing every key, with a lazily built
// hash table (TZFStringHash) for look-ups. It holds the lower-cased item names.

#include "archive/ItemArena.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Hash of a key: its Windows-1252 bytes folded as h = rotl(h, 2) xor byte.
std::uint32_t ZFStringHashOf(std::u16string_view key);

// Buckets of singly linked chains of list indexes. An item's key is the list
// entry at its index, so the table keeps no copies of the keys. Chains link by
// index into one pool, so a long chain costs no recursion and no allocation
// per item.
class TZFStringHash {
public:
    explicit TZFStringHash(std::size_t bucketCount);

    std::size_t BucketCount() const { return heads_.size(); }
    // Puts the item for keys[value] at the head of its bucket's chain.
    void Add(std::u16string_view key, std::int32_t value);
    // The index of the first item in the key's chain whose key equals key, or -1.
    std::int32_t Find(std::u16string_view key, std::span<const std::u16string_view> keys) const;
    // Unlinks the item of the key's chain that has value.
    void Remove(std::u16string_view key, std::int32_t value);
    void Clear();
    void Reserve(std::size_t items) { pool_.reserve(items); }

private:
    struct THashItem {
        std::int32_t Next = -1;
        std::int32_t Value = 0;
    };

    std::size_t BucketOf(std::u16string_view key) const;

    std::vector<std::int32_t> heads_;
    std::vector<THashItem> pool_;
    std::int32_t freeItems_ = -1;
};

class TZFHashedStringList {
public:
    static constexpr std::size_t MinBuckets = 1000;
    static constexpr std::size_t MaxLoad = 5; // entries per bucket before a rebuild

    int Count() const { return static_cast<int>(keys_.size()); }
    std::u16string_view operator[](int index) const { return keys_.at(static_cast<size_t>(index)); }

    // Appends the lower-cased key; returns its index.
    int Add(std::u16string_view key);
    // Add for a key that stays in place, unchanged, until Clear: one that is
    // lower-case already is referred to instead of copied.
    int AddStored(std::u16string_view key);
    // Index of the lower-cased key (the highest among equal keys), or -1.
    int IndexOf(std::u16string_view key);
    // Replaces entry index with the lower-cased key.
    void Put(int index, std::u16string_view key);
    // Put for a key kept as AddStored's.
    void PutStored(int index, std::u16string_view key);
    void Delete(int index);
    // Empties the list; the copies of keys are released only here.
    void Clear();
    void Reserve(std::size_t count);

    // For tests of the table's growth: 0 while there is no table.
    std::size_t BucketCount() const { return NameHash ? NameHash->BucketCount() : 0; }

private:
    void EnsureTable();
    int Append(std::u16string_view lowered);
    void Replace(int index, std::u16string_view lowered);
    // The lower-cased key kept: key itself when stored and already lower-case,
    // otherwise a copy of lowered.
    std::u16string_view Keep(std::u16string_view key, bool stored);

    std::vector<std::u16string_view> keys_;
    TItemArena copies_; // the keys the list had to copy
    std::unique_ptr<TZFStringHash> NameHash;
    bool inStep_ = false;
};
