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
    for (char b : codepages::WideToAnsi(key)) {
        h = fold(h, static_cast<unsigned char>(b));
    }
    return h;
}

TZFStringHash::TZFStringHash(std::size_t bucketCount)
    : Heads(std::max<std::size_t>(bucketCount, 1), -1) {}

std::size_t TZFStringHash::BucketOf(std::u16string_view key) const {
    return ZFStringHashOf(key) % Heads.size();
}

void TZFStringHash::Add(std::u16string_view key, std::int32_t value) {
    std::int32_t slot;
    if (FreeItems >= 0) {
        slot = FreeItems;
        FreeItems = Pool[static_cast<size_t>(slot)].Next;
    } else {
        slot = static_cast<std::int32_t>(Pool.size());
        Pool.emplace_back();
    }
    THashItem& item = Pool[static_cast<size_t>(slot)];
    std::int32_t& head = Heads[BucketOf(key)];
    item.Value = value;
    item.Next = head;
    head = slot;
}

std::int32_t TZFStringHash::Find(std::u16string_view key,
                                 std::span<const std::u16string_view> keys) const {
    for (std::int32_t i = Heads[BucketOf(key)]; i >= 0; i = Pool[static_cast<size_t>(i)].Next) {
        const std::int32_t value = Pool[static_cast<size_t>(i)].Value;
        if (keys[static_cast<size_t>(value)] == key) {
            return value;
        }
    }
    return -1;
}

void TZFStringHash::Remove(std::u16string_view key, std::int32_t value) {
    std::int32_t* link = &Heads[BucketOf(key)];
    while (*link >= 0) {
        THashItem& item = Pool[static_cast<size_t>(*link)];
        if (item.Value == value) {
            const std::int32_t freed = *link;
            *link = item.Next;
            item.Next = FreeItems;
            FreeItems = freed;
            return;
        }
        link = &item.Next;
    }
}

void TZFStringHash::Clear() {
    std::fill(Heads.begin(), Heads.end(), -1);
    Pool.clear();
    FreeItems = -1;
}

std::u16string_view TZFHashedStringList::Keep(std::u16string_view key, bool stored) {
    const std::u16string lowered = widecase::LowerCase(key);
    if (stored && lowered == key) {
        return key;
    }
    auto* copy = reinterpret_cast<char16_t*>(Copies.Allocate(lowered.size() * sizeof(char16_t)));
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
    Keys.push_back(lowered);
    const int index = Count() - 1;
    if (NameHash && InStep) {
        NameHash->Add(lowered, index);
    }
    if (NameHash && Keys.size() > MaxLoad * NameHash->BucketCount()) {
        NameHash.reset();
        InStep = false;
    }
    return index;
}

void TZFHashedStringList::EnsureTable() {
    if (!NameHash) {
        NameHash = std::make_unique<TZFStringHash>(std::max(Keys.size(), MinBuckets));
        InStep = false;
    }
    if (!InStep) {
        NameHash->Clear();
        NameHash->Reserve(Keys.capacity());
        for (size_t i = 0; i < Keys.size(); ++i) {
            NameHash->Add(Keys[i], static_cast<std::int32_t>(i));
        }
        InStep = true;
    }
}

int TZFHashedStringList::IndexOf(std::u16string_view key) {
    EnsureTable();
    return NameHash->Find(widecase::LowerCase(key), Keys);
}

void TZFHashedStringList::Put(int index, std::u16string_view key) {
    Replace(index, Keep(key, false));
}

void TZFHashedStringList::PutStored(int index, std::u16string_view key) {
    Replace(index, Keep(key, true));
}

void TZFHashedStringList::Replace(int index, std::u16string_view lowered) {
    std::u16string_view& entry = Keys.at(static_cast<size_t>(index));
    if (NameHash && InStep) {
        NameHash->Remove(entry, index);
        NameHash->Add(lowered, index);
    }
    entry = lowered;
}

void TZFHashedStringList::Delete(int index) {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("name list index out of range");
    }
    Keys.erase(Keys.begin() + static_cast<std::ptrdiff_t>(index));
    InStep = false;
}

void TZFHashedStringList::Clear() {
    Keys.clear();
    Copies.Clear();
    if (NameHash) {
        NameHash->Clear();
        InStep = true;
    }
}

void TZFHashedStringList::Reserve(std::size_t count) {
    Keys.reserve(count);
}
