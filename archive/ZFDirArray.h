#pragma once

// TZFDirArray: the items of an open archive in directory order, grown in
// steps, with the hashed list of their lower-cased names.

#include "archive/DirItem.h"
#include "archive/ZFHashedStringList.h"

#include <string_view>
#include <vector>

class TZFDirArray {
public:
    static constexpr int InitialGrowStep = 500;
    static constexpr int MaxGrowStep = 10000;

    int Count() const { return CountValue; }
    int Capacity() const { return static_cast<int>(Entries.capacity()); }
    int GrowStep() const { return GrowStepValue; }

    // Grows the storage by a doubling step (at most MaxGrowStep) when n is
    // beyond it; n = 0 releases every item. Newly counted items start empty.
    void SetCount(int n);
    // Releases every item and empties the name list.
    void Clear();

    // A copy of item index; native error 2 outside the items.
    TDirItem GetItem(int index) const;
    // The stored item, to change in place; native error 3 outside the items.
    TDirItem& ItemAt(int index);
    const TDirItem& ItemAt(int index) const;

    // Names item index, keeping the name list in step; native error 59 when the
    // item's current name is found at another position (an empty name met
    // again).
    void SetItemName(int index, std::u16string_view name);

    void ClearMarks();

    TZFHashedStringList NameIndex;

private:
    std::vector<TDirItem> Entries;
    int CountValue = 0;
    int GrowStepValue = InitialGrowStep;
};
