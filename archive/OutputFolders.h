#pragma once

// The folders that one run writes into: the destination, and the folders of
// the items below it, reached from the destination one name at a time and
// never through a link (platform/OutputFolder.h). The folders of the last
// item stay open, so the next item in the same folder, or beside it, opens
// only what differs.

#include "platform/OutputFolder.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where one output file lies: its folder, held open, and its name there.
struct TOutputSpot {
    std::shared_ptr<const platform::TOutputFolder> Folder;
    std::u16string Name;
};

class TOutputFolders {
public:
    using TReach = platform::TOutputFolder::TReach;

    struct TPlace {
        TReach Outcome = TReach::Failed;
        std::shared_ptr<const platform::TOutputFolder> Folder; // when Reached
    };

    // The folder relative (backslash-separated; empty for the destination
    // itself) below destination. With make, the destination and every
    // missing folder are made first.
    TPlace Reach(const std::u16string& destination, std::u16string_view relative, bool make);
    // Closes every folder held.
    void Clear();

private:
    // Deeper folders are opened again from the deepest one held, item by
    // item: a path of thousands of folders holds no more than this open.
    static constexpr std::size_t MaxHeld = 64;

    struct TLevel {
        std::u16string Name;
        std::shared_ptr<const platform::TOutputFolder> Folder;
    };

    std::shared_ptr<const platform::TOutputFolder> OpenDestination(bool make);

    std::u16string destination_;
    std::shared_ptr<const platform::TOutputFolder> root_;
    std::vector<TLevel> chain_; // the folders of the last item, outermost first
};
