#include "tests/common/ShellLinkFile.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

namespace {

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
    TReleased<IShellLinkA> link;
    TReleased<IPersistFile> persist;
    TShellLinkFile read;
    EXPECT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IShellLinkA,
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
    char text[MAX_PATH] = {};
    link.Pointer->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    read.Path = text;
    link.Pointer->GetWorkingDirectory(text, MAX_PATH);
    read.WorkingFolder = text;
    link.Pointer->GetArguments(text, MAX_PATH);
    read.Arguments = text;
    return read;
}
