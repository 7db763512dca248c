#include "archive/ZFHashedStringList.h"

#include "platform/CodePages.h"
#include "platform/WideCase.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

std::uint32_t ZFStringHashOf(std::u16string_view key) {
    auto fold = [](std::uint32_t h, unsigned char b) { return std::rotl(h, 2) ^ b; };
    std::uint32_t h = 0;
    const bool ascii = std::all_of(key.begin(), key.end(), [](char16_t c) { return c < 0x80; });
    if (ascii) {
        for (char16_t c : key) {
            h = fold(h, static_cast<unsigned char>(c));
        }
        return h;
    }
    for (char b : codepages::WideToAnsi(key).Bytes()) {
        h = fold(h, static_cast<unsigned char>(b));
    }
    return h;
}

// At least one bucket, since BucketOf divides by the count.
TZFStringHash::TZFStringHash(std::size_t bucketCount)
    : heads_(std::max<std::size_t>(bucketCount, 1), -1) {}

std::size_t TZFStringHash::BucketOf(std::u16string_view key) const {
    return ZFStringHashOf(key) % heads_.size();
}

void TZFStringHash::Add(std::u16string_view key, std::int32_t value) {
    std::int32_t slot;
    // Slots freed by Remove form a list through their Next fields and are used again before the
    // pool grows.
    if (freeItems_ >= 0) {
        slot = freeItems_;
        freeItems_ = pool_[static_cast<size_t>(slot)].Next;
    } else {
        slot = static_cast<std::int32_t>(pool_.size());
        pool_.emplace_back();
    }
    THashItem& item = pool_[static_cast<size_t>(slot)];
    std::int32_t& head = heads_[BucketOf(key)];
    item.Value = value;
    item.Next = head;
    head = slot;
}

std::int32_t TZFStringHash::Find(std::u16string_view key,
                                 std::span<const std::u16string_view> keys) const {
    for (std::int32_t i = heads_[BucketOf(key)]; i >= 0; i = pool_[static_cast<size_t>(i)].Next) {
        const std::int32_t value = pool_[static_cast<size_t>(i)].Value;
        // Different keys can share a chain, so the full key decides. The stored value indexes keys
        // directly, so the table must match that list.
        if (keys[static_cast<size_t>(value)] == key) {
            return value;
        }
    }
    return -1;
}

void TZFStringHash::Remove(std::u16string_view key, std::int32_t value) {
    // Points at the link itself, so a chain's head and its later items are unlinked the same way.
    // The key only selects the chain and must be the one the item was added under; a value not
    // found there changes nothing.
    std::int32_t* link = &heads_[BucketOf(key)];
    while (*link >= 0) {
        THashItem& item = pool_[static_cast<size_t>(*link)];
        if (item.Value == value) {
            const std::int32_t freed = *link;
            *link = item.Next;
            item.Next = freeItems_;
            freeItems_ = freed;
            return;
        }
        link = &item.Next;
    }
}

void TZFStringHash::Clear() {
    std::fill(heads_.begin(), heads_.end(), -1);
    pool_.clear();
    freeItems_ = -1;
}

std::u16string_view TZFHashedStringList::Keep(std::u16string_view key, bool stored) {
    const std::u16string lowered = widecase::LowerCase(key);
    if (stored && lowered == key) {
        return key;
    }
    // lowered dies with this call, so the returned view needs characters held by the arena.
    auto* copy = reinterpret_cast<char16_t*>(copies_.Allocate(lowered.size() * sizeof(char16_t)));
    std::copy(lowered.begin(), lowered.end(), copy);
    return {copy, lowered.size()};
}

int TZFHashedStringList::Add(std::u16string_view key) {
    return Append(Keep(key, false));
}

int TZFHashedStringList::AddStored(std::u16string_view key) {
    return Append(Keep(key, true));
}

int TZFHashedStringList::Append(std::u16string_view lowered) {
    keys_.push_back(lowered);
    const int index = Count() - 1;
    if (NameHash && inStep_) {
        NameHash->Add(lowered, index);
    }
    // With 1000 buckets the 5001st key drops the table, and the next look-up builds one with 5001
    // buckets.
    if (NameHash && keys_.size() > MaxLoad * NameHash->BucketCount()) {
        NameHash.reset();
        inStep_ = false;
    }
    return index;
}

void TZFHashedStringList::EnsureTable() {
    if (!NameHash) {
        NameHash = std::make_unique<TZFStringHash>(std::max(keys_.size(), MinBuckets));
        inStep_ = false;
    }
    if (!inStep_) {
        NameHash->Clear();
        NameHash->Reserve(keys_.size());
        for (size_t i = 0; i < keys_.size(); ++i) {
            NameHash->Add(keys_[i], static_cast<std::int32_t>(i));
        }
        inStep_ = true;
    }
}

int TZFHashedStringList::IndexOf(std::u16string_view key) {
    EnsureTable();
    return NameHash->Find(widecase::LowerCase(key), keys_);
}

void TZFHashedStringList::Put(int index, std::u16string_view key) {
    Replace(index, Keep(key, false));
}

void TZFHashedStringList::PutStored(int index, std::u16string_view key) {
    Replace(index, Keep(key, true));
}

void TZFHashedStringList::Replace(int index, std::u16string_view lowered) {
    // A bad index throws here, before the table is touched.
    std::u16string_view& entry = keys_.at(static_cast<size_t>(index));
    if (NameHash && inStep_) {
        // Runs before entry is overwritten, because the old key is needed to find its chain.
        NameHash->Remove(entry, index);
        NameHash->Add(lowered, index);
    }
    entry = lowered;
}

void TZFHashedStringList::Delete(int index) {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("name list index out of range");
    }
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    // Later entries have moved down by one, so their stored indexes are wrong. Several deletions
    // in a row cost a single rebuild.
    inStep_ = false;
}

void TZFHashedStringList::Clear() {
    keys_.clear();
    copies_.Clear();
    if (NameHash) {
        NameHash->Clear();
        // An empty table matches an empty list, so later additions go straight into it.
        inStep_ = true;
    }
}

void TZFHashedStringList::Reserve(std::size_t count) {
    // A directory that grows step by step reserves again at every step: the
    // room grows at least twofold then, so the keys are not moved each time.
    if (count > keys_.capacity()) {
        keys_.reserve(std::max(count, 2 * keys_.capacity()));
    }
}
