/*
 * Turns a destination and a backslash path into an open folder, reusing what the previous call
 * left open. Reach drops everything when the destination changes, keeps the leading names that
 * chain_ shares with the new path, and opens the remaining names one at a time, each from the
 * folder before it.
 */
#include "archive/OutputFolders.h"

#include "platform/FileSystem.h"

#include <system_error>

namespace {

// The names of a backslash path in order; empty names (doubled separators) are none.
std::vector<std::u16string_view> NamesOf(std::u16string_view path) {
    std::vector<std::u16string_view> names;
    while (!path.empty()) {
        const std::size_t end = path.find(u'\\');
        const std::u16string_view name = path.substr(0, end);
        if (!name.empty()) {
            names.push_back(name);
        }
        // Without a separator the whole rest is taken: npos + 1 would wrap to 0 and the loop would
        // never end.
        path.remove_prefix(end == std::u16string_view::npos ? path.size() : end + 1);
    }
    return names;
}

} // namespace

std::shared_ptr<const platform::TOutputFolder> TOutputFolders::OpenDestination(bool make) {
    // The destination is the caller's: made as named, links in it followed.
    if (make) {
        (void)platform::CreateFolders(destination_);
    }
    try {
        return platform::TOutputFolder::Open(destination_);
    } catch (const std::system_error&) {
        return nullptr;
    }
}

TOutputFolders::TPlace TOutputFolders::Reach(const std::u16string& destination,
                                             std::u16string_view relative, bool make) {
    if (destination != destination_ || !root_) {
        Clear();
        destination_ = destination;
        root_ = OpenDestination(make);
        if (!root_) {
            return {};
        }
    }
    const std::vector<std::u16string_view> names = NamesOf(relative);
    std::size_t same = 0;
    while (same < chain_.size() && same < names.size() && chain_[same].Name == names[same]) {
        ++same;
    }
    // With a, b, c held and a\d asked for, same is 1: b and c are let go and d is opened from a.
    // Cutting first keeps the chain a true path even if a later name fails.
    chain_.resize(same);
    std::shared_ptr<const platform::TOutputFolder> folder = same > 0 ? chain_.back().Folder : root_;
    for (std::size_t i = same; i < names.size(); ++i) {
        std::shared_ptr<const platform::TOutputFolder> child;
        const TReach outcome = folder->Child(names[i], make, child);
        if (outcome != TReach::Reached) {
            return {outcome, nullptr};
        }
        // Levels 0 to 63 are kept, with their names copied because the views end with the caller's
        // text.
        if (chain_.size() == i && i < MaxHeld) {
            chain_.push_back({std::u16string(names[i]), child});
        }
        folder = std::move(child);
    }
    return {TReach::Reached, std::move(folder)};
}

void TOutputFolders::Clear() {
    chain_.clear();
    root_.reset();
    destination_.clear();
}
