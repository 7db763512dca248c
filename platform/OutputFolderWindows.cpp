// Output folders as held handles: a folder is opened with
// FILE_FLAG_OPEN_REPARSE_POINT and without FILE_SHARE_DELETE, so that it
// cannot be renamed or replaced while it is held, and is taken only when it
// is no reparse point and (unless it was made just now) the system names it
// as its parent's name and the name asked for. Files at a name are opened
// the same way before anything is done to them; a new file is made with
// CREATE_NEW, which fails on anything already there, a link included.
#include "platform/OutputFolder.h"

#include "platform/FileAttributes.h"
#include "platform/HeldFileWindows.h"
#include "platform/WideTextWindows.h"

#include <system_error>
#include <vector>
#include <windows.h>

namespace platform {

struct TOutputFolder::TState {
    TState(TFileHandle folder, std::wstring path, std::wstring final)
        : Folder(std::move(folder)), Path(std::move(path)), Final(std::move(final)) {}

    TFileHandle Folder;
    std::wstring Path;  // as the caller named it, then each name below
    std::wstring Final; // the system's name for it; empty when it gives none
};

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD Unfollowed = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

HANDLE AsHandle(const TFileHandle& file) {
    return reinterpret_cast<HANDLE>(file.NativeHandle());
}

TFileHandle Owned(HANDLE handle) {
    return TFileHandle(handle == INVALID_HANDLE_VALUE ? -1
                                                      : reinterpret_cast<std::intptr_t>(handle));
}

std::system_error LastError(const char* call) {
    return std::system_error(static_cast<int>(::GetLastError()), std::system_category(), call);
}

std::wstring Below(const std::wstring& folder, std::u16string_view name) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        path.push_back(L'\\');
    }
    path.append(name.begin(), name.end());
    return path;
}

TFileHandle OpenAt(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                   DWORD flags) {
    const std::wstring name = SystemPath(FromWide(path));
    HANDLE handle = INVALID_HANDLE_VALUE;
    RetryWhileHeld([&] {
        handle = ::CreateFileW(name.c_str(), access, share, nullptr, disposition, flags, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    return Owned(handle);
}

// The system's own name for what the handle opened: the target of a link
// that Wine shows as a plain file or folder. Empty when it gives none.
std::wstring FinalName(const TFileHandle& file) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            AsHandle(file), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return std::wstring(buffer.data(), length);
        }
        buffer.resize(length + 1);
    }
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

DWORD AttributesOf(const TFileHandle& file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(AsHandle(file), &info) ? info.dwFileAttributes
                                                               : INVALID_FILE_ATTRIBUTES;
}

// What the handle, opened at name inside the folder of that final name,
// stands for.
TEntry Classify(const std::wstring& folderFinal, std::u16string_view name,
                const TFileHandle& file) {
    const DWORD attributes = AttributesOf(file);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return {TEntryKind::Link, 0};
    }
    if (!folderFinal.empty()) {
        const std::wstring final = FinalName(file);
        if (!final.empty() && !SameName(final, Below(folderFinal, name))) {
            return {TEntryKind::Link, 0};
        }
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return {TEntryKind::Folder, attributes};
    }
    return {TEntryKind::File, attributes};
}

} // namespace

TOutputFolder::TOutputFolder(std::unique_ptr<TState> state) : state_(std::move(state)) {}

TOutputFolder::~TOutputFolder() = default;

std::shared_ptr<const TOutputFolder> TOutputFolder::Open(std::u16string_view path) {
    const std::wstring wide = AsWide(path);
    TFileHandle folder = OpenAt(wide, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!folder.Valid()) {
        throw LastError("CreateFileW");
    }
    const DWORD attributes = AttributesOf(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        throw std::system_error(ERROR_DIRECTORY, std::system_category(), "CreateFileW");
    }
    std::wstring final = FinalName(folder);
    return std::make_shared<const TOutputFolder>(
        std::make_unique<TState>(std::move(folder), wide, std::move(final)));
}

TOutputFolder::TReach TOutputFolder::Child(std::u16string_view name, bool make,
                                           std::shared_ptr<const TOutputFolder>& child) const {
    std::wstring path = Below(state_->Path, name);
    // A name that exists but cannot be opened is a dangling link (as Wine
    // shows a Unix one).
    bool made = false;
    bool existed = false;
    if (make) {
        made = ::CreateDirectoryW(SystemPath(FromWide(path)).c_str(), nullptr) != 0;
        existed = !made && ::GetLastError() == ERROR_ALREADY_EXISTS;
    }
    TFileHandle folder = OpenAt(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                OPEN_EXISTING, Unfollowed);
    if (!folder.Valid()) {
        return existed ? TReach::Link : TReach::Failed;
    }
    // A folder made just now needs no look at the system's name for it (a
    // call that costs as much as making the folder under Wine).
    switch (Classify(made ? std::wstring() : state_->Final, name, folder).Kind) {
    case TEntryKind::Folder: {
        // Its name checked (or made) as asked, the folder is named so below.
        std::wstring final = state_->Final.empty() ? std::wstring() : Below(state_->Final, name);
        child = std::make_shared<const TOutputFolder>(
            std::make_unique<TState>(std::move(folder), std::move(path), std::move(final)));
        return TReach::Reached;
    }
    case TEntryKind::Link:
        return TReach::Link;
    default:
        return TReach::Failed;
    }
}

TEntry TOutputFolder::Look(std::u16string_view name) const {
    const TFileHandle file = OpenAt(Below(state_->Path, name), FILE_READ_ATTRIBUTES, ShareAll,
                                    OPEN_EXISTING, Unfollowed);
    if (!file.Valid()) {
        return {};
    }
    return Classify(state_->Final, name, file);
}

TFileHandle TOutputFolder::CreateNew(std::u16string_view name,
                                     const std::optional<TNewFileAttributes>& attributes) const {
    // The attributes go with the creation, which takes them whole: a
    // read-only file made so is still written through this handle.
    const DWORD given = attributes
                            ? SystemAttributesFor(0, attributes->Attributes, attributes->UnixMode)
                            : FILE_ATTRIBUTE_NORMAL;
    // Others may read it, never write or remove it: its item's events have
    // all fired before its close, which the run's closers may make later,
    // and a handler may read the file it was just told of.
    return OpenAt(Below(state_->Path, name), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                  CREATE_NEW, given | FILE_FLAG_OPEN_REPARSE_POINT);
}

TFileHandle TOutputFolder::Create(std::u16string_view name,
                                  const std::optional<TNewFileAttributes>& attributes) const {
    const std::wstring path = Below(state_->Path, name);
    TFileHandle file = CreateNew(name, attributes);
    if (file.Valid()) {
        return file;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        throw std::system_error(static_cast<int>(error), std::system_category(), "CreateFileW");
    }
    // A plain file is there (its removal failed): opened without following,
    // looked at, and only then cut to nothing.
    file = OpenAt(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file.Valid()) {
        throw LastError("CreateFileW");
    }
    if (Classify(state_->Final, name, file).Kind != TEntryKind::File || !file.SetSize(0)) {
        throw std::system_error(ERROR_CANT_ACCESS_FILE, std::system_category(), "CreateFileW");
    }
    if (attributes) {
        (void)file.SetAttributes(attributes->Attributes, attributes->UnixMode);
    }
    return file;
}

bool TOutputFolder::RemoveFile(std::u16string_view name, bool clearAttributes) const {
    const std::wstring path = Below(state_->Path, name);
    constexpr DWORD Attributes = FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
    TFileHandle file = OpenAt(path, DELETE | Attributes, ShareAll, OPEN_EXISTING, Unfollowed);
    // A file that another program holds cannot go, but its attributes are
    // cleared all the same: that access asks no sharing of the holder.
    const bool removable = file.Valid();
    if (!removable && clearAttributes) {
        file = OpenAt(path, Attributes, ShareAll, OPEN_EXISTING, Unfollowed);
    }
    if (!file.Valid() || Classify(state_->Final, name, file).Kind != TEntryKind::File) {
        return false;
    }
    if (clearAttributes) {
        FILE_BASIC_INFO basic{}; // times of 0 stay as they are
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        (void)::SetFileInformationByHandle(AsHandle(file), FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return removable && ::SetFileInformationByHandle(AsHandle(file), FileDispositionInfo,
                                                     &disposition, sizeof disposition) != 0;
}

} // namespace platform
