#pragma once

// TZFDirArray: the items of an open archive in directory order, grown in
// steps, with the hashed list of their lower-cased names. Each item's name,
// extra field and comment lie in one arena, so an item costs no heap
// allocation of its own. The items themselves lie in pages of a fixed size:
// growing never moves an item nor holds the array twice while it is copied,
// and only the pages of counted items take memory, whatever the capacity.

#include "archive/DirEntry.h"
#include "archive/DirItem.h"
#include "archive/ItemArena.h"
#include "archive/ZFHashedStringList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class TZFDirArray {
public:
    static constexpr int InitialGrowStep = 500;
    static constexpr int MaxGrowStep = 10000;

    static constexpr std::size_t PageItems = 4096;

    int Count() const { return countValue_; }
    int Capacity() const { return capacityValue_; }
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
    TDirEntry& Entry(int index) const {
        const auto i = static_cast<std::size_t>(index);
        return Entries[i / PageItems][i % PageItems];
    }

    std::vector<std::unique_ptr<TDirEntry[]>> Entries; // pages of PageItems items
    TItemArena blocks_;                                // every item's name, extra field and comment
    int capacityValue_ = 0;
    int countValue_ = 0;
    int growStepValue_ = InitialGrowStep;
};
