// The desktop shortcut as a shell link, made and saved by the shell's own
// shell-link object (IShellLinkW, IPersistFile), with UTF-16 paths. COM must be initialised on
// the calling thread (TComApartment).
#include "platform/DesktopShortcut.h"

#include "platform/CodePages.h"
#include "platform/WideTextWindows.h"

#include <cstdio>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace {

// One reference to a COM interface, released by the destructor.
template <class T> class TComRef {
public:
    TComRef() = default;
    ~TComRef() {
        if (pointer_) {
            pointer_->Release();
        }
    }
    TComRef(const TComRef&) = delete;
    TComRef& operator=(const TComRef&) = delete;

    T* operator->() const { return pointer_; }
    T* Get() const { return pointer_; }
    void** Out() { return reinterpret_cast<void**>(&pointer_); }

private:
    T* pointer_ = nullptr;
};

// The system's text for a COM result, as an error names it.
std::string ResultText(HRESULT result) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length != 0 && text ? std::string(text, length) : std::string();
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    if (message.empty()) {
        char number[16];
        std::snprintf(number, sizeof number, "%08lX", static_cast<unsigned long>(result));
        message = std::string("OLE error ") + number;
    }
    return message;
}

template <class T> void Query(IUnknown* object, REFIID id, TComRef<T>& out) {
    if (FAILED(object->QueryInterface(id, out.Out()))) {
        throw std::runtime_error("Interface not supported");
    }
}

} // namespace

void CreateShortcut(std::u16string_view target, TAnsiStringView arguments,
                    std::u16string_view workingFolder, std::u16string_view linkFolder,
                    std::u16string_view linkName) {
    using platform::AsWide;
    TComRef<IUnknown> object;
    const HRESULT created =
        ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                           IID_IUnknown, object.Out());
    if (FAILED(created)) {
        throw std::runtime_error(ResultText(created));
    }
    TComRef<IShellLinkW> link;
    TComRef<IPersistFile> file;
    Query(object.Get(), IID_IShellLinkW, link);
    Query(object.Get(), IID_IPersistFile, file);

    // As on the shell, a property the shell refuses or a failed save leaves
    // no shortcut, and nothing is reported.
    link->SetArguments(platform::WideFromAnsi(arguments).c_str());
    link->SetPath(AsWide(target).c_str());
    link->SetWorkingDirectory(AsWide(workingFolder).c_str());
    std::u16string linkPath(linkFolder);
    linkPath += u'\\';
    linkPath += linkName;
    file->Save(AsWide(linkPath).c_str(), FALSE);
}
