// What the Win32 window's end-to-end test programs give the shared scenarios,
// under Wine: the demo service that with-demo-service.sh started for the whole
// program, a user's folders (fresh temporary ones given straight to the
// program, or the shell's folders set in the registry), and the desktop's
// shell link read back through the shell.
#include "tests/e2e/scenarios/support/ProgramUnderTest.h"

#include "support/InstalledPackage.h"
#include "support/ScriptSettings.h"
#include "tests/common/ShellLinkFileWindows.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// One service for the whole program, slowed, so that the download spans many
// progress events; the package it serves and its items as bsdtar extracted
// them lie beside it.
class TScriptDemoService final : public IDemoService {
public:
    std::uint16_t Port() const override { return DemoServicePort(); }
    TServiceUrls Urls() const override {
        return {Setting("SENDARA_DEMO_SERVICE_URL"), Setting("SENDARA_DEMO_PACKAGE_URL")};
    }
    // Windows gives a program its environment in the ANSI code page (the
    // demo's credentials are ASCII).
    TAnsiString Identifier() const override {
        return TAnsiString(Setting("SENDARA_DEMO_IDENTIFIER"));
    }
    TAnsiString Password() const override { return TAnsiString(Setting("SENDARA_DEMO_PASSWORD")); }
    const std::string& Package() const override {
        static const std::string package = ziptest::ReadFile(Setting("SENDARA_DEMO_PACKAGE"));
        return package;
    }
    void ExpectInstalled(const fs::path& installFolder) const override {
        ExpectInstalledPackage(installFolder, Setting("SENDARA_DEMO_ITEMS"));
    }
};

// Folders of the test's own, given to the program straight; the shell's are
// left as they are for the tests beside it.
class TGivenUserFolders final : public IUserFolders {
public:
    fs::path Documents() const override { return documents_.Path(); }
    fs::path Desktop() const override { return desktop_.Path(); }
    TStartFolders Start() const override {
        return {.Documents = [this] { return documents_.Path().u16string(); },
                .Desktop = [this] { return desktop_.Path().u16string(); }};
    }

private:
    const ziptest::TempDir documents_;
    const ziptest::TempDir desktop_;
};

// One value of the user's shell folders in the registry, put back as it was
// when the object goes.
class TShellFolderValue {
public:
    TShellFolderValue(const wchar_t* key, const wchar_t* name, DWORD type, std::u16string value)
        : key_(key), name_(name) {
        HKEY opened = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                            &opened, nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot open the shell folders' key";
            return;
        }
        DWORD oldType = 0;
        DWORD size = 0;
        if (RegQueryValueExW(opened, name, nullptr, &oldType, nullptr, &size) == ERROR_SUCCESS) {
            std::wstring old(size / sizeof(wchar_t) + 1, L'\0');
            RegQueryValueExW(opened, name, nullptr, &oldType, reinterpret_cast<BYTE*>(old.data()),
                             &size);
            old.resize(size / sizeof(wchar_t));
            previous_ = std::pair{oldType, old};
        }
        EXPECT_EQ(RegSetValueExW(opened, name, 0, type,
                                 reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
                  ERROR_SUCCESS);
        RegCloseKey(opened);
    }
    ~TShellFolderValue() {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key_, 0, KEY_WRITE, &opened) != ERROR_SUCCESS) {
            return;
        }
        if (previous_) {
            RegSetValueExW(opened, name_, 0, previous_->first,
                           reinterpret_cast<const BYTE*>(previous_->second.data()),
                           static_cast<DWORD>(previous_->second.size() * sizeof(wchar_t)));
        } else {
            RegDeleteValueW(opened, name_);
        }
        RegCloseKey(opened);
    }
    TShellFolderValue(const TShellFolderValue&) = delete;
    TShellFolderValue& operator=(const TShellFolderValue&) = delete;

private:
    const wchar_t* key_;
    const wchar_t* name_;
    std::optional<std::pair<DWORD, std::wstring>> previous_;
};

constexpr const wchar_t* UserShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const wchar_t* ShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The user's folders, made inside the test's Wine prefix and named as the
// shell's Documents ("Personal") and Desktop folders for the test's length;
// the program asks the shell for them.
class TShellUserFolders final : public IUserFolders {
public:
    explicit TShellUserFolders(const TUserNames& names)
        : documents_(root_.Path() / std::u16string(names.User) / std::u16string(names.Documents)),
          desktop_(root_.Path() / std::u16string(names.User) / std::u16string(names.Desktop)) {
        fs::create_directories(documents_);
        fs::create_directories(desktop_);
        for (const wchar_t* key : {UserShellFolders, ShellFolders}) {
            const DWORD type = key == UserShellFolders ? REG_EXPAND_SZ : REG_SZ;
            values_.push_back(std::make_unique<TShellFolderValue>(key, L"Personal", type,
                                                                  documents_.u16string()));
            values_.push_back(
                std::make_unique<TShellFolderValue>(key, L"Desktop", type, desktop_.u16string()));
        }
    }

    fs::path Documents() const override { return documents_; }
    fs::path Desktop() const override { return desktop_; }
    TStartFolders Start() const override { return {}; }

private:
    const ziptest::TempDir root_;
    const fs::path documents_;
    const fs::path desktop_;
    std::vector<std::unique_ptr<TShellFolderValue>> values_;
};

} // namespace

std::unique_ptr<IDemoService> StartDemoService(TServiceSpeed) {
    if (Setting("SENDARA_DEMO_SERVICE_URL").empty()) {
        return nullptr;
    }
    return std::make_unique<TScriptDemoService>();
}

std::unique_ptr<IUserFolders> FreshUser() {
    return std::make_unique<TGivenUserFolders>();
}

std::unique_ptr<IUserFolders> FreshUser(const TUserNames& names) {
    return std::make_unique<TShellUserFolders>(names);
}

// A shell link that starts the installed program in its folder, read as the
// desktop opens it (COM is the window driver's, on this thread).
void ExpectShortcutToTheProgram(const IUserFolders& folders) {
    const std::u16string folder = (folders.InstallFolder() / "").u16string();
    const TShellLinkFile link = ReadShellLink(folders.Desktop() / "SendaraWindows23_24.lnk");
    EXPECT_EQ(link.Path, folder + u"SendaraWindows23_24.exe");
    EXPECT_EQ(link.WorkingFolder, folder);
    EXPECT_EQ(link.Arguments, u"");
    EXPECT_TRUE(fs::exists(fs::path(link.Path))) << "the link's target is the installed program";
}

// Wine has no PDF reader; the scenario's own checks of the file stand.
void ExpectInvoiceReads(const fs::path&) {}
