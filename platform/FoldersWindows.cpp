// The shell's known folders through SHGetKnownFolderPath, in UTF-16.
#include "platform/Folders.h"

#include "platform/WideTextWindows.h"

#include <memory>
#include <shlobj.h>
#include <windows.h>

namespace {

const KNOWNFOLDERID* KnownFolderOf(int folder) {
    switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return &FOLDERID_Desktop;
    case CSIDL_PERSONAL:
        return &FOLDERID_Documents;
    case CSIDL_COMMON_DESKTOPDIRECTORY:
        return &FOLDERID_PublicDesktop;
    case CSIDL_COMMON_DOCUMENTS:
        return &FOLDERID_PublicDocuments;
    default:
        return nullptr;
    }
}

struct TCoTaskMemFree {
    void operator()(wchar_t* text) const { ::CoTaskMemFree(text); }
};

} // namespace

std::u16string GetSpecialFolder(int folder, bool create) {
    const KNOWNFOLDERID* id = KnownFolderOf(folder);
    if (!id) {
        return {};
    }
    // The caller frees the path whether or not the call succeeded.
    wchar_t* raw = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(
        *id, static_cast<DWORD>(create ? KF_FLAG_CREATE : KF_FLAG_DONT_VERIFY), nullptr, &raw);
    const std::unique_ptr<wchar_t, TCoTaskMemFree> path(raw);
    if (FAILED(result) || !path) {
        return {};
    }
    std::u16string text = platform::FromWide(path.get());
    // A root folder comes back as "C:\"; every other without a separator.
    while (text.size() > 2 && text.back() == u'\\') {
        text.pop_back();
    }
    return text;
}

std::u16string GetDocumentsFolder() {
    return GetSpecialFolder(CSIDL_PERSONAL, false);
}

std::u16string GetHomeFolder() {
    return u"C:"; // Windows has no home folder of that kind: the root of drive C stands in
}
