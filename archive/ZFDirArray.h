#pragma once

// TZFDirArray: the items of an open archive in directory order, grown in
// steps, with the hashed list of their lower-cased names. Each item's name,
// extra field and comment lie in one arena, so an item costs no heap
// allocation of its own.

#include "archive/DirEntry.h"
#include "archive/DirItem.h"
#include "archive/ItemArena.h"
#include "archive/ZFHashedStringList.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class TZFDirArray {
public:
    static constexpr int InitialGrowStep = 500;
    static constexpr int MaxGrowStep = 10000;

    int Count() const { return countValue_; }
    int Capacity() const { return static_cast<int>(Entries.capacity()); }
    int GrowStep() const { return growStepValue_; }

    // Grows the storage by a doubling step (at most MaxGrowStep) when n is
    // beyond it; n = 0 releases every item (their names stay until Clear, as
    // the name list refers to them). Newly counted items start empty.
    void SetCount(int n);
    // Releases every item and empties the name list.
    void Clear();

    // A copy of item index; native error 2 outside the items.
    TDirItem GetItem(int index) const;
    // The stored item, to change in place; native error 3 outside the items.
    TDirEntry& ItemAt(int index);
    const TDirEntry& ItemAt(int index) const;

    // Names item index, keeping the name list in step; native error 59 when the
    // item's current name is found at another position (an empty name met
    // again).
    void SetItemName(int index, std::u16string_view name);
    // Keeps item index's Zip64 values, extra field and comment beside its name.
    void SetItemDetails(int index, const std::optional<TZip64Values>& zip64,
                        std::span<const std::uint8_t> extra, std::string_view comment);

    void ClearMarks();

    TZFHashedStringList NameIndex;

private:
    std::vector<TDirEntry> Entries;
    TItemArena blocks_; // every item's name, extra field and comment
    int countValue_ = 0;
    int growStepValue_ = InitialGrowStep;
};
