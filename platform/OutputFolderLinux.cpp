// Output folders as O_PATH descriptors: every name is looked up, made,
// opened and removed inside its folder's descriptor, with O_NOFOLLOW and
// AT_SYMLINK_NOFOLLOW, so a symbolic link is never followed.
#include "platform/OutputFolder.h"

#include "platform/CodePages.h"
#include "platform/FileAttributes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

struct TOutputFolder::TState {
    explicit TState(TFileHandle folder) : Folder(std::move(folder)) {}

    TFileHandle Folder;
};

namespace {

constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr int NewFileFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

int Fd(const TFileHandle& handle) {
    return static_cast<int>(handle.NativeHandle());
}

} // namespace

TOutputFolder::TOutputFolder(std::unique_ptr<TState> state) : state_(std::move(state)) {}

TOutputFolder::~TOutputFolder() = default;

std::shared_ptr<const TOutputFolder> TOutputFolder::Open(std::u16string_view path) {
    const std::string utf8 = codepages::WideToUtf8(path);
    TFileHandle folder(::open(utf8.c_str(), FolderFlags));
    if (!folder.Valid()) {
        throw std::system_error(errno, std::generic_category(), "open");
    }
    return std::make_shared<const TOutputFolder>(std::make_unique<TState>(std::move(folder)));
}

TOutputFolder::TReach TOutputFolder::Child(std::u16string_view name, bool make,
                                           std::shared_ptr<const TOutputFolder>& child) const {
    const std::string utf8 = codepages::WideToUtf8(name);
    const int parent = Fd(state_->Folder);
    TFileHandle folder(::openat(parent, utf8.c_str(), FolderFlags | O_NOFOLLOW));
    if (!folder.Valid() && errno == ENOENT && make) {
        // Made by another meanwhile is as good as made here.
        if (::mkdirat(parent, utf8.c_str(), 0777) != 0 && errno != EEXIST) {
            return TReach::Failed;
        }
        folder = TFileHandle(::openat(parent, utf8.c_str(), FolderFlags | O_NOFOLLOW));
    }
    if (!folder.Valid()) {
        return Look(name).Kind == TEntryKind::Link ? TReach::Link : TReach::Failed;
    }
    child = std::make_shared<const TOutputFolder>(std::make_unique<TState>(std::move(folder)));
    return TReach::Reached;
}

TEntry TOutputFolder::Look(std::u16string_view name) const {
    struct stat info {};
    if (::fstatat(Fd(state_->Folder), codepages::WideToUtf8(name).c_str(), &info,
                  AT_SYMLINK_NOFOLLOW) != 0) {
        return {};
    }
    if (S_ISLNK(info.st_mode)) {
        return {TEntryKind::Link, 0};
    }
    if (S_ISDIR(info.st_mode)) {
        return {TEntryKind::Folder, faDirectory};
    }
    const bool writable = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return {TEntryKind::File, writable ? 0u : faReadOnly};
}

TFileHandle TOutputFolder::CreateNew(std::u16string_view name) const {
    return TFileHandle(::openat(Fd(state_->Folder), codepages::WideToUtf8(name).c_str(),
                                NewFileFlags | O_EXCL, 0666));
}

TFileHandle TOutputFolder::Create(std::u16string_view name) const {
    // O_NOFOLLOW fails on a link before O_TRUNC could cut what it points at.
    TFileHandle file(::openat(Fd(state_->Folder), codepages::WideToUtf8(name).c_str(),
                              NewFileFlags | O_TRUNC, 0666));
    if (!file.Valid()) {
        throw std::system_error(errno, std::generic_category(), "open");
    }
    return file;
}

bool TOutputFolder::RemoveFile(std::u16string_view name, bool clearAttributes) const {
    const std::string utf8 = codepages::WideToUtf8(name);
    const int folder = Fd(state_->Folder);
    struct stat info {};
    if (::fstatat(folder, utf8.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode) ||
        S_ISLNK(info.st_mode)) {
        return false;
    }
    if (clearAttributes) {
        // Never through a link: that name is no link, and the call refuses one.
        const auto mode = static_cast<mode_t>(SystemAttributesFor(info.st_mode, 0, std::nullopt));
        (void)::fchmodat(folder, utf8.c_str(), mode, AT_SYMLINK_NOFOLLOW);
    }
    return ::unlinkat(folder, utf8.c_str(), 0) == 0;
}

} // namespace platform
