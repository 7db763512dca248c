#include "archive/ZFDirArray.h"

#include "archive/ZFException.h"

#include <algorithm>

void TZFDirArray::SetCount(int n) {
    if (n <= 0) {
        std::vector<TDirItem>().swap(Entries);
        CountValue = 0;
        return;
    }
    if (n > Capacity()) {
        GrowStepValue = std::min(2 * GrowStepValue, MaxGrowStep);
        Entries.reserve(static_cast<size_t>(std::max(Capacity() + GrowStepValue, n)));
    }
    // Only counted items are made: the rest of a step stays untouched memory,
    // and items counted again after a shrink start empty.
    Entries.resize(static_cast<size_t>(n));
    CountValue = n;
}

void TZFDirArray::Clear() {
    SetCount(0);
    NameIndex.Clear();
}

TDirItem TZFDirArray::GetItem(int index) const {
    if (index < 0 || index >= CountValue) {
        throw EZFException(2);
    }
    return Entries[static_cast<size_t>(index)];
}

TDirItem& TZFDirArray::ItemAt(int index) {
    if (index < 0 || index >= CountValue) {
        throw EZFException(3);
    }
    return Entries[static_cast<size_t>(index)];
}

const TDirItem& TZFDirArray::ItemAt(int index) const {
    if (index < 0 || index >= CountValue) {
        throw EZFException(3);
    }
    return Entries[static_cast<size_t>(index)];
}

void TZFDirArray::SetItemName(int index, std::u16string_view name) {
    TDirItem& item = ItemAt(index);
    const int found = NameIndex.IndexOf(item.ItemName);
    if (found < 0) {
        NameIndex.Add(name);
    } else if (found == index) {
        NameIndex.Put(index, name);
    } else {
        throw EZFException(59);
    }
    item.ItemName.assign(name);
}

void TZFDirArray::ClearMarks() {
    for (int i = 0; i < CountValue; ++i) {
        Entries[static_cast<size_t>(i)].Selected = false;
    }
}
