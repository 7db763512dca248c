/*
 * Stores directory items in fixed pages and their variable-length parts in an arena, with a name
 * list that refers to text in that arena. SetCount makes the items, SetItemName then gives each
 * its block and list entry, and SetItemDetails adds the rest. Arena blocks outlive renames and
 * SetCount(0), and only Clear drops them.
 */
#include "archive/ZFDirArray.h"

#include "archive/ZFException.h"

#include <algorithm>

void TZFDirArray::SetCount(int n) {
    if (n <= 0) {
        decltype(Entries)().swap(Entries);
        capacityValue_ = 0;
        countValue_ = 0;
        return;
    }
    if (n > Capacity()) {
        // The step doubles before it is used, so the first growth adds 1000, not 500: from empty,
        // n = 1 gives capacity 1000, and n = 1001 then gives 3000. A larger n is taken exactly.
        growStepValue_ = std::min(2 * growStepValue_, MaxGrowStep);
        capacityValue_ = std::max(Capacity() + growStepValue_, n);
        NameIndex.Reserve(static_cast<std::size_t>(capacityValue_));
    }
    // Only the pages of counted items are made; items counted again after a
    // shrink start empty.
    const auto count = static_cast<std::size_t>(n);
    while (Entries.size() * PageItems < count) {
        Entries.push_back(std::make_unique<TDirEntry[]>(PageItems));
    }
    for (int i = countValue_; i < n; ++i) {
        Entry(i) = TDirEntry{};
    }
    countValue_ = n;
}

void TZFDirArray::Clear() {
    SetCount(0);
    // The list goes before the arena because its names point into the blocks.
    NameIndex.Clear();
    blocks_.Clear();
}

TDirItem TZFDirArray::GetItem(int index) const {
    // The limit is the count, not the page: with 10 items, index 10 is refused although its page
    // has that slot.
    if (index < 0 || index >= countValue_) {
        throw EZFException(nativeerror::DirectoryGetItemOutOfBounds);
    }
    return Entry(index);
}

TDirEntry& TZFDirArray::ItemAt(int index) {
    if (index < 0 || index >= countValue_) {
        throw EZFException(nativeerror::DirectoryItemAtOutOfBounds);
    }
    return Entry(index);
}

const TDirEntry& TZFDirArray::ItemAt(int index) const {
    if (index < 0 || index >= countValue_) {
        throw EZFException(nativeerror::DirectoryItemAtOutOfBounds);
    }
    return Entry(index);
}

void TZFDirArray::SetItemName(int index, std::u16string_view name) {
    TDirEntry& item = ItemAt(index);
    // Looks up the old name, which is empty for a new item. Not found means a first naming, and
    // AddStored takes no index, so items must be named in directory order for list positions to
    // match.
    const int found = NameIndex.IndexOf(item.ItemName);
    if (found >= 0 && found != index) {
        throw EZFException(nativeerror::InvalidNameHash);
    }
    // The name moves to a new block with the item's other parts; the old
    // block stays, as the name list may refer to it until Clear.
    const std::optional<TZip64Values> zip64 =
        item.HasZip64Extra() ? std::optional(item.Zip64()) : std::nullopt;
    std::byte* block = blocks_.Allocate(
        TDirEntry::BlockSize(name.size(), zip64.has_value(), item.extraSize_, item.commentSize_));
    item.Attach(block, name, zip64, item.ExtraData(), item.ItemComment());
    if (found < 0) {
        NameIndex.AddStored(item.ItemName);
    } else {
        NameIndex.PutStored(index, item.ItemName);
    }
}

void TZFDirArray::SetItemDetails(int index, const std::optional<TZip64Values>& zip64,
                                 std::span<const std::uint8_t> extra, std::string_view comment) {
    TDirEntry& item = ItemAt(index);
    const std::size_t size =
        TDirEntry::BlockSize(item.ItemName.size(), zip64.has_value(), extra.size(), comment.size());
    // Usually the item was just named, so its block, the name alone, grows in place.
    const bool nameOnly = !item.HasZip64Extra() && item.extraSize_ == 0 && item.commentSize_ == 0;
    // Growing in place is tried only for a bare name; an item that already has details, or whose
    // block can't be extended, gets a new one.
    std::byte* block =
        nameOnly ? blocks_.ExtendLast(item.Block(), item.BlockSize(), size) : nullptr;
    if (block == nullptr) {
        block = blocks_.Allocate(size);
    }
    item.Attach(block, item.ItemName, zip64, extra, comment);
}

void TZFDirArray::ClearMarks() {
    // Items beyond the count need no clearing, as SetCount resets them when they are counted
    // again.
    for (int i = 0; i < countValue_; ++i) {
        Entry(i).Selected = false;
    }
}
