/*
 * Loads a link file into the shell's own link object and reads its target, working folder and
 * arguments from it. One COM object is used through two interfaces: IPersistFile fills it from the
 * file and IShellLinkW answers the questions, so Load must come first.
 */
#include "tests/common/ShellLinkFileWindows.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

namespace {

// Releases its interface when the scope ends, on the early returns too; a null pointer is left
// alone.
template <class T> struct TReleased {
    T* Pointer = nullptr;
    ~TReleased() {
        if (Pointer) {
            Pointer->Release();
        }
    }
};

} // namespace

TShellLinkFile ReadShellLink(const std::filesystem::path& file) {
    TReleased<IShellLinkW> link;
    TReleased<IPersistFile> persist;
    TShellLinkFile read;
    EXPECT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IShellLinkW,
                                                reinterpret_cast<void**>(&link.Pointer)));
    if (!link.Pointer) {
        return read;
    }
    EXPECT_HRESULT_SUCCEEDED(
        link.Pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist.Pointer)));
    if (!persist.Pointer) {
        return read;
    }
    EXPECT_HRESULT_SUCCEEDED(persist.Pointer->Load(file.wstring().c_str(), STGM_READ));
    wchar_t text[MAX_PATH] = {};
    // Copies up to the first zero. wchar_t is 16 bits wide on Windows, so each unit becomes one
    // char16_t unchanged.
    const auto copy = [&text] {
        return std::u16string(text, text + std::char_traits<wchar_t>::length(text));
    };
    // The target as the shell opens it: its item ID list, which holds the
    // whole Unicode path (Wine's GetPath gives the link's 8-bit copy of it).
    PIDLIST_ABSOLUTE target = nullptr;
    if (SUCCEEDED(link.Pointer->GetIDList(&target)) && target &&
        SHGetPathFromIDListW(target, text)) {
        read.Path = copy();
    } else {
        // Used when the link has no ID list or the list names no file system path.
        link.Pointer->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
        read.Path = copy();
    }
    CoTaskMemFree(target);
    link.Pointer->GetWorkingDirectory(text, MAX_PATH);
    read.WorkingFolder = copy();
    link.Pointer->GetArguments(text, MAX_PATH);
    read.Arguments = copy();
    return read;
}
