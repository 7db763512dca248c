// The whole installation on the real Win32 window and its flow, with the
// Windows HTTP client and the archive component, against the demo download
// service: a Linux program on loopback that with-demo-service.sh starts. Every
// screen from the welcome note to the finished screen, then what the run left
// on disk. The user's Documents and Desktop folders are the shell's, set in the
// registry to folders whose names hold letters of several scripts.
#include "app/InstallationTexts.h"
#include "app/MessageBoxes.h"
#include "app/WindowTexts.h"
#include "app/win32/ControlText.h"
#include "app/win32/Hourglass.h"
#include "app/win32/Program.h"
#include "platform/CodePages.h"
#include "platform/ComApartment.h"
#include "support/DemoSignIn.h"
#include "support/InstalledPackage.h"
#include "support/RunWatcher.h"
#include "tests/common/ShellLinkFile.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <commctrl.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// A user whose folders' names are in one script, and how the run is started.
struct TUserCase {
    const char* Name;
    const char16_t* User;      // the user's folder
    const char16_t* Documents; // inside it
    const char16_t* Desktop;   // inside it
    TPress Press;
};

void PrintTo(const TUserCase& row, std::ostream* out) {
    *out << row.Name;
}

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
// shell's Documents ("Personal") and Desktop folders for the test's length.
struct TUserFolders {
    explicit TUserFolders(const TUserCase& row)
        : Documents(Root.Path() / std::u16string(row.User) / std::u16string(row.Documents)),
          Desktop(Root.Path() / std::u16string(row.User) / std::u16string(row.Desktop)) {
        fs::create_directories(Documents);
        fs::create_directories(Desktop);
        for (const wchar_t* key : {UserShellFolders, ShellFolders}) {
            const DWORD type = key == UserShellFolders ? REG_EXPAND_SZ : REG_SZ;
            values_.push_back(
                std::make_unique<TShellFolderValue>(key, L"Personal", type, Documents.u16string()));
            values_.push_back(
                std::make_unique<TShellFolderValue>(key, L"Desktop", type, Desktop.u16string()));
        }
    }

    ziptest::TempDir Root;
    fs::path Documents;
    fs::path Desktop;

    std::u16string InstallFolder() const {
        return Documents.u16string() + u"\\ProgramaSendara23_24\\";
    }

private:
    std::vector<std::unique_ptr<TShellFolderValue>> values_;
};

struct TBar {
    int Position;
    int Maximum;
};

TBar BarOf(const TForm1& form) {
    return {static_cast<int>(SendMessageA(form.ProgressBar1, PBM_GETPOS, 0, 0)),
            static_cast<int>(SendMessageA(form.ProgressBar1, PBM_GETRANGE, FALSE, 0))};
}

// The moments of the run worth noting, told apart by what is on disk and on
// the window (fresh folders hold neither package nor product folder).
struct TRunMoments {
    fs::path InstallFolder;
    const TForm1& Form;

    bool PackageExists() const { return fs::exists(InstallFolder / "sendara.zip"); }
    bool Extracted() const { return fs::exists(InstallFolder / "sendara23_24"); }
    bool Downloading() const {
        const TBar bar = BarOf(Form);
        return PackageExists() && !Extracted() &&
               ControlText(Form.lblSize).Bytes().ends_with(" KB.") && bar.Position > 0 &&
               bar.Position < bar.Maximum;
    }
    bool Extracting() const {
        const TBar bar = BarOf(Form);
        return PackageExists() && ControlText(Form.lblSize) == "..."_ansi && bar.Position > 0 &&
               bar.Position < 100;
    }
};

class Installation : public ::testing::TestWithParam<TUserCase> {};

TEST_P(Installation, RunsThroughEveryScreenAgainstTheDemoService) {
    const std::string serviceUrl = Setting("SENDARA_DEMO_SERVICE_URL");
    if (serviceUrl.empty()) {
        GTEST_SKIP() << "no demo service: configure the Windows build with "
                        "-DSENDARA_DEMO_SERVICE=<Linux build>/bin/sendara-demo-service "
                        "(scripts/test-all.sh does)";
    }
    const platform::TComApartment com;
    const TUserFolders folders(GetParam());
    std::vector<TShownMessage> shown;
    const ScopedMessageHandler answer([&](const TShownMessage& m) { shown.push_back(m); });

    // The program asks the shell for the user's folders, as it does on a school's machine.
    TProgram program(TStartFolders{}, {serviceUrl, Setting("SENDARA_DEMO_PACKAGE_URL")},
                     GetModuleHandleA(nullptr));
    TForm1& form = program.Form;
    form.Show();
    form.ProcessMessages();
    EXPECT_TRUE(IsWindowVisible(form.ButComprar)) << "the welcome screen";
    EXPECT_EQ(ControlText(form.LabelNota), WithCrLf(texts::Welcome));

    SendMessageA(form.ButComprar, BM_CLICK, 0, 0);
    ASSERT_TRUE(IsWindowVisible(form.PanelControl)) << "the sign-in screen";
    EXPECT_EQ(GetFocus(), form.id);
    Type(form, form.id, AnsiSetting("SENDARA_DEMO_IDENTIFIER"));
    Type(form, form.con, AnsiSetting("SENDARA_DEMO_PASSWORD"));
    Type(form, form.EditPersona,
         "Jos\xE9 Mu\xF1oz Garc\xED"
         "a"_ansi);

    EXPECT_EQ(program.Flow.State.InstallFolder, folders.InstallFolder()) << "the shell's folder";
    const fs::path installFolder = folders.InstallFolder();
    const TRunMoments moments{installFolder, form};
    bool sawDownload = false;
    bool sawExtraction = false;
    bool hourglass = false;
    const TRunWatcher watcher([&] {
        if (!sawDownload && moments.Downloading()) {
            sawDownload = true;
            hourglass = HourglassShown();
            EXPECT_EQ(ControlText(form.LabelNota), texts::Downloading);
            EXPECT_FALSE(IsWindowVisible(form.PanelControl));
        }
        if (!sawExtraction && moments.Extracting()) {
            sawExtraction = true;
        }
    });
    Press(form, GetParam().Press);

    EXPECT_TRUE(sawDownload) << "the window was seen mid-download";
    EXPECT_TRUE(sawExtraction) << "the window was seen mid-extraction";
    EXPECT_TRUE(hourglass) << "the hourglass while the package arrives";
    EXPECT_FALSE(HourglassShown()) << "and the default cursor after";
    ASSERT_EQ(shown.size(), 1u) << "only the invoice's message";
    EXPECT_EQ(shown[0].Kind, TMessageKind::Message);
    EXPECT_EQ(shown[0].Text, codepages::AnsiToUtf8(texts::InvoiceSaved));

    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_TRUE(IsWindowVisible(form.LabelNota2)) << "the finished screen";
    EXPECT_TRUE(IsWindowVisible(form.ImageFin));
    EXPECT_FALSE(IsWindowVisible(form.ProgressBar1));

    ExpectInstalledPackage(installFolder, Setting("SENDARA_DEMO_ITEMS"));
    const std::string invoice = ziptest::ReadFile(installFolder / "Factura23_24.pdf");
    EXPECT_TRUE(invoice.starts_with("%PDF-")) << invoice.substr(0, 64);
    const std::string& number = program.Flow.State.Customer.InvoiceNumber.Bytes();
    ASSERT_FALSE(number.empty()) << "the sign-in filled the record";
    EXPECT_NE(invoice.find("Factura " + number), std::string::npos) << "the school's invoice";

    const TShellLinkFile link = ReadShellLink(folders.Desktop / "SendaraWindows23_24.lnk");
    EXPECT_EQ(link.Path, folders.InstallFolder() + u"SendaraWindows23_24.exe");
    EXPECT_EQ(link.WorkingFolder, folders.InstallFolder());
    EXPECT_EQ(link.Arguments, u"");
    EXPECT_TRUE(fs::exists(fs::path(link.Path))) << "the link's target is the installed program";
}

// Spanish letters fit Windows-1252; Cyrillic and Chinese fit no code page the
// program's texts use.
constexpr TUserCase UserCases[] = {
    {"Spanish", u"Jos\u00E9 Mu\u00F1oz", u"Documentos de Bego\u00F1a", u"Escritorio",
     TPress::EnterInTheNameEdit},
    {"Cyrillic", u"\u041E\u043B\u044C\u0433\u0430",
     u"\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B",
     u"\u0420\u0430\u0431\u043E\u0447\u0438\u0439 \u0441\u0442\u043E\u043B", TPress::TheButton},
    {"Chinese", u"\u5F20\u4F1F", u"\u6587\u6863", u"\u684C\u9762", TPress::EnterInTheNameEdit},
};

INSTANTIATE_TEST_SUITE_P(Users, Installation, ::testing::ValuesIn(UserCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
