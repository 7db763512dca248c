// Marking the items that the file masks select and the exclusion masks do not.

#include "archive/AttributeFilter.h"
#include "archive/ItemPaths.h"
#include "archive/MaskMatching.h"
#include "archive/ZFBaseArchiver.h"
#include "archive/ZFDirManager.h"
#include "archive/ZipFormat.h"
#include "platform/WideCase.h"

#include <algorithm>

namespace {

// Percentage saved by packing: 25 bytes from 100 give 75. Data that grew, such as 120 from 100,
// would give -20 and is raised to 0. An empty item counts as 100, which also avoids dividing by
// zero.
double PackRatioOf(std::int64_t packed, std::int64_t unpacked) {
    if (unpacked <= 0) {
        return 100.0;
    }
    const double ratio =
        (1.0 - static_cast<double>(packed) / static_cast<double>(unpacked)) * 100.0;
    return std::max(ratio, 0.0);
}

// Without recursion only items in the folder of the search's mask are
// candidates; a search by the mask lists has no mask, so that is the top level.
bool InSearchedFolder(std::u16string_view path, const TInternalSearchRec& search) {
    // The mask is read up to its first zero. With an empty mask the folder compared is empty, so
    // "a.txt" passes while "sub\a.txt", with folder "sub\", does not.
    const std::u16string_view mask(search.Mask.data());
    return widecase::LowerCase(FolderPart(path)) == widecase::LowerCase(FolderPart(mask));
}

// Leaves item.Search alone, because the next find call continues from it.
void FillArchiveItem(const TDirEntry& entry, TZFArchiveItem& item) {
    std::u16string path = WithBackslashes(entry.ItemName);
    // A directory entry ends in a separator. Without this, "docs\sub\" would have an empty name
    // part; with it the parts are "docs\" and "sub".
    if (!path.empty() && path.back() == u'\\') {
        path.pop_back();
    }
    item.FolderPart = std::u16string(FolderPart(path));
    item.NamePart = std::u16string(NamePart(path));
    item.PackedSize = entry.EffectiveCompressedSize();
    item.UnpackedSize = entry.EffectiveUncompressedSize();
    item.PackRatio = PackRatioOf(item.PackedSize, item.UnpackedSize);
    item.IsEncrypted = (entry.Flags & zipformat::FlagEncrypted) != 0;
    item.ModDate = entry.ModDate;
    item.ModTime = entry.ModTime;
    item.Crc32 = entry.Crc32;
    item.ExternalAttributes = entry.ExternalAttributes;
    item.ItemComment = entry.ItemComment();
}

} // namespace

void TZFBaseArchiver::MarkSelectedItems() {
    TZFDirArray& directory = DirManager()->Directory;
    // Marks from an earlier run would otherwise stay set on items that the present masks don't
    // select.
    directory.ClearMarks();
    TZFArchiveItem item;
    for (bool found = FindFirstByMasks(item); found; found = FindNextByMasks(item)) {
        // FindItem has just stored the index of its hit in Position.
        directory.ItemAt(item.Search.Position).Selected = true;
    }
}

// Starts a search over the mask lists. The attribute filter is copied into the search record here,
// so a later change of Options.SearchAttr doesn't affect a search under way.
bool TZFBaseArchiver::FindFirstByMasks(TZFArchiveItem& item) {
    item.Search.ByMaskLists = true;
    item.Search.AttrFilter = static_cast<std::uint32_t>(Options.SearchAttr);
    item.Search.Position = 0;
    return FindItem(item);
}

bool TZFBaseArchiver::FindNextByMasks(TZFArchiveItem& item) {
    // Position still holds the last hit. Without the step the same item would be found again and
    // the loop in MarkSelectedItems would not end.
    ++item.Search.Position;
    return FindItem(item);
}

bool TZFBaseArchiver::FindItem(TZFArchiveItem& item) {
    const TZFDirArray& directory = DirManager()->Directory;
    // Scans from Position on, in directory order; a negative start counts as 0.
    for (int i = std::max(item.Search.Position, 0); i < directory.Count(); ++i) {
        const TDirEntry& entry = directory.ItemAt(i);
        if (!Options.Recurse && !InSearchedFolder(WithBackslashes(entry.ItemName), item.Search)) {
            continue;
        }
        if (ItemMatchesMasks(i, item.Search) &&
            AttributesAllowed(entry.ExternalAttributes, item.Search.AttrFilter)) {
            // Both callers depend on this: marking uses it as the index, and the next search
            // starts behind it.
            item.Search.Position = i;
            FillArchiveItem(entry, item);
            return true;
        }
    }
    // On failure neither Position nor the item's fields are updated, so they don't describe a
    // match.
    return false;
}

bool TZFBaseArchiver::ItemMatchesMasks(int index, const TInternalSearchRec& search) const {
    if (!search.ByMaskLists) {
        return false; // the search by one mask is not part of this component
    }
    // Matched as the system will store the name, so that no spelling of a
    // name gets past an exclusion it is written under.
    const std::u16string name =
        StoredPath(WithBackslashes(DirManager()->Directory.ItemAt(index).ItemName));
    const auto matches = [&name](const std::u16string& mask) { return MatchesMask(name, mask); };
    // Exclusions count only once a file mask has matched.
    return std::any_of(FileMasks.begin(), FileMasks.end(), matches) &&
           std::none_of(ExclusionMasks.begin(), ExclusionMasks.end(), matches);
}
