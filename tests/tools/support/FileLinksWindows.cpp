#include "support/FileLinks.h"

#include "platform/KernelHandleWindows.h"

#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include <winioctl.h>

namespace ziptest {

namespace {

// Wine's own export: the Unix path of a Windows one (allocated on the process heap).
using TUnixNameCall = char*(CDECL*)(LPCWSTR);

TUnixNameCall UnixNameCall() {
    return reinterpret_cast<TUnixNameCall>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
}

std::string UnixName(const std::filesystem::path& path) {
    char* name = UnixNameCall()(std::filesystem::absolute(path).wstring().c_str());
    if (name == nullptr) {
        return {};
    }
    std::string unix(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return unix;
}

// Wine starts a Unix program as it starts a Windows one, but gives no
// handle to wait for: the link counts as made once it shows, within a few
// seconds. Its target must exist meanwhile, or Wine shows nothing.
bool UnixLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    const std::string from = UnixName(target);
    const std::string to = UnixName(link);
    if (from.empty() || to.empty()) {
        return false;
    }
    std::wstring commandLine = L"ln -s \"" + std::wstring(from.begin(), from.end()) + L"\" \"" +
                               std::wstring(to.begin(), to.end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(L"Z:\\bin\\ln", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &started)) {
        return false;
    }
    for (int waited = 0; waited < 5000; waited += 20) {
        if (::GetFileAttributesW(link.wstring().c_str()) != INVALID_FILE_ATTRIBUTES) {
            return true;
        }
        ::Sleep(20);
    }
    return false;
}

bool WindowsLink(const std::filesystem::path& target, const std::filesystem::path& link,
                 DWORD flags) {
    constexpr DWORD AllowUnprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    return ::CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                                 flags | AllowUnprivileged) ||
           ::CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(), flags);
}

} // namespace

bool MakeFileLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    // Wine's CreateSymbolicLinkW reports success and makes nothing.
    return UnixNameCall() ? UnixLink(target, link) : WindowsLink(target, link, 0);
}

bool MakeFolderLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    if (UnixNameCall()) {
        return UnixLink(target, link);
    }
    return WindowsLink(target, link, SYMBOLIC_LINK_FLAG_DIRECTORY) || MakeJunction(target, link);
}

bool MakeJunction(const std::filesystem::path& target, const std::filesystem::path& link) {
    if (!::CreateDirectoryW(link.wstring().c_str(), nullptr)) {
        return false;
    }
    platform::TWin32Handle folder = platform::OwnHandle(
        ::CreateFileW(link.wstring().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // The mount point's reparse data: the NT name of the target, then its
    // printed name, each ended by a zero.
    const std::wstring substitute = L"\\??\\" + std::filesystem::absolute(target).wstring();
    const std::wstring printed = std::filesystem::absolute(target).wstring();
    const auto substituteBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    const auto printedBytes = static_cast<WORD>(printed.size() * sizeof(wchar_t));
    const WORD pathBytes = substituteBytes + sizeof(wchar_t) + printedBytes + sizeof(wchar_t);
    std::vector<BYTE> data(8 + 8 + pathBytes);
    auto put16 = [&data](std::size_t at, WORD value) { std::memcpy(&data[at], &value, 2); };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(&data[0], &tag, 4);
    put16(4, static_cast<WORD>(8 + pathBytes));
    put16(8, 0);
    put16(10, substituteBytes);
    put16(12, static_cast<WORD>(substituteBytes + sizeof(wchar_t)));
    put16(14, printedBytes);
    std::memcpy(&data[16], substitute.c_str(), substituteBytes);
    std::memcpy(&data[16 + substituteBytes + sizeof(wchar_t)], printed.c_str(), printedBytes);
    DWORD returned = 0;
    const bool made = folder && ::DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT,
                                                  data.data(), static_cast<DWORD>(data.size()),
                                                  nullptr, 0, &returned, nullptr);
    folder.reset();
    if (!made) {
        ::RemoveDirectoryW(link.wstring().c_str());
    }
    return made;
}

} // namespace ziptest
