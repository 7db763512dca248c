// The whole installation on the real Win32 window and its flow, with the
// Windows HTTP client and the archive component, against the demo download
// service: a Linux program on loopback that with-demo-service.sh starts. Every
// screen from the welcome note to the finished screen, then what the run left
// on disk.
#include "app/InstallationTexts.h"
#include "app/WindowTexts.h"
#include "app/win32/ControlText.h"
#include "app/win32/Hourglass.h"
#include "app/win32/MessageBoxes.h"
#include "app/win32/Program.h"
#include "platform/ComApartment.h"
#include "support/RunWatcher.h"
#include "tests/common/FileTree.h"
#include "tests/common/ShellLinkFile.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What with-demo-service.sh tells the test; empty when it did not start it.
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// How "Bajar Ficheros" is pressed once the inputs are typed.
enum class TPress { EnterInTheNameEdit, TheButton };

void PrintTo(TPress press, std::ostream* out) {
    *out << (press == TPress::TheButton ? "TheButton" : "EnterInTheNameEdit");
}

// The user's folders, inside the test's Wine prefix.
struct TUserFolders {
    ziptest::TempDir Documents;
    ziptest::TempDir Desktop;

    TStartFolders Start() const {
        TStartFolders folders;
        folders.Documents = [this] { return Documents.Ansi(); };
        folders.Desktop = [this] { return Desktop.Ansi(); };
        folders.Home = [] { return std::string("C:"); };
        return folders;
    }
    std::string InstallFolder() const { return Documents.Ansi() + "\\ProgramaSendara23_24\\"; }
};

// Types Windows-1252 text into an edit key by key, as the keyboard does.
void Type(TForm1& form, HWND edit, std::string_view ansi) {
    SetFocus(edit);
    for (const char c : ansi) {
        PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    form.ProcessMessages();
}

void Press(TForm1& form, TPress press) {
    if (press == TPress::TheButton) {
        SendMessageA(form.BotControl, BM_CLICK, 0, 0);
        return;
    }
    SetFocus(form.EditPersona);
    PostMessageA(form.EditPersona, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(form.EditPersona, WM_KEYUP, VK_RETURN, 0xC0000001);
    form.ProcessMessages();
}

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
        return PackageExists() && !Extracted() && ControlText(Form.lblSize).ends_with(" KB.") &&
               bar.Position > 0 && bar.Position < bar.Maximum;
    }
    bool Extracting() const {
        const TBar bar = BarOf(Form);
        return PackageExists() && ControlText(Form.lblSize) == "..." && bar.Position > 0 &&
               bar.Position < 100;
    }
};

// The installed tree the demo package gives: its items as another reader
// extracts them, less the ".dll" files, with the folders that hold the rest,
// the marker and the invoice.
std::set<std::string> ExpectedTree(const fs::path& items) {
    std::set<std::string> expected{"Factura23_24.pdf", "sendara23_24/actualiza"};
    for (const std::string& item : TreeBelow(items)) {
        if (!item.ends_with('/') && !item.ends_with(".dll")) {
            expected.insert(item);
        }
    }
    for (const std::string& item : std::set<std::string>(expected)) {
        for (std::size_t slash = item.find('/'); slash != std::string::npos;
             slash = item.find('/', slash + 1)) {
            expected.insert(item.substr(0, slash + 1));
        }
    }
    return expected;
}

fs::path Utf8Path(const std::string& relative) {
    return fs::path(std::u8string(relative.begin(), relative.end()));
}

void ExpectInstalledPackage(const fs::path& installFolder, const fs::path& items) {
    const std::set<std::string> expected = ExpectedTree(items);
    EXPECT_EQ(TreeBelow(installFolder), expected) << "no package file, nothing else";
    for (const std::string& item : expected) {
        if (item.ends_with('/') || !fs::exists(items / Utf8Path(item))) {
            continue;
        }
        EXPECT_TRUE(ziptest::ReadFile(installFolder / Utf8Path(item)) ==
                    ziptest::ReadFile(items / Utf8Path(item)))
            << item << " differs from the package's item";
    }
    EXPECT_EQ(ziptest::ReadFile(installFolder / "sendara23_24/actualiza"), "\r\n");
}

class Installation : public ::testing::TestWithParam<TPress> {};

TEST_P(Installation, RunsThroughEveryScreenAgainstTheDemoService) {
    const std::string serviceUrl = Setting("SENDARA_DEMO_SERVICE_URL");
    if (serviceUrl.empty()) {
        GTEST_SKIP() << "no demo service: configure the Windows build with "
                        "-DSENDARA_DEMO_SERVICE=<Linux build>/bin/sendara-demo-service "
                        "(scripts/test-all.sh does)";
    }
    const platform::TComApartment com;
    const TUserFolders folders;
    std::vector<TShownMessage> shown;
    const ScopedMessageHandler answer([&](const TShownMessage& m) { shown.push_back(m); });

    TProgram program(GetModuleHandleA(nullptr), folders.Start(),
                     {serviceUrl, Setting("SENDARA_DEMO_PACKAGE_URL")});
    TForm1& form = program.Form;
    form.Show();
    form.ProcessMessages();
    EXPECT_TRUE(IsWindowVisible(form.ButComprar)) << "the welcome screen";
    EXPECT_EQ(ControlText(form.LabelNota), WithCrLf(texts::Welcome));

    SendMessageA(form.ButComprar, BM_CLICK, 0, 0);
    ASSERT_TRUE(IsWindowVisible(form.PanelControl)) << "the sign-in screen";
    EXPECT_EQ(GetFocus(), form.id);
    Type(form, form.id, Setting("SENDARA_DEMO_IDENTIFIER"));
    Type(form, form.con, Setting("SENDARA_DEMO_PASSWORD"));
    Type(form, form.EditPersona,
         "Jos\xE9 Mu\xF1oz Garc\xED"
         "a");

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
    Press(form, GetParam());

    EXPECT_TRUE(sawDownload) << "the window was seen mid-download";
    EXPECT_TRUE(sawExtraction) << "the window was seen mid-extraction";
    EXPECT_TRUE(hourglass) << "the hourglass while the package arrives";
    EXPECT_FALSE(HourglassShown()) << "and the default cursor after";
    ASSERT_EQ(shown.size(), 1u) << "only the invoice's message";
    EXPECT_EQ(shown[0].Kind, TMessageKind::Message);
    EXPECT_EQ(shown[0].Text, texts::InvoiceSaved);

    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_TRUE(IsWindowVisible(form.LabelNota2)) << "the finished screen";
    EXPECT_TRUE(IsWindowVisible(form.ImageFin));
    EXPECT_FALSE(IsWindowVisible(form.ProgressBar1));

    ExpectInstalledPackage(installFolder, Setting("SENDARA_DEMO_ITEMS"));
    const std::string invoice = ziptest::ReadFile(installFolder / "Factura23_24.pdf");
    EXPECT_TRUE(invoice.starts_with("%PDF-")) << invoice.substr(0, 64);
    const std::string& number = program.Flow.State.Customer.InvoiceNumber;
    ASSERT_FALSE(number.empty()) << "the sign-in filled the record";
    EXPECT_NE(invoice.find("Factura " + number), std::string::npos) << "the school's invoice";

    const TShellLinkFile link = ReadShellLink(folders.Desktop.Path() / "SendaraWindows23_24.lnk");
    EXPECT_EQ(link.Path, folders.InstallFolder() + "SendaraWindows23_24.exe");
    EXPECT_EQ(link.WorkingFolder, folders.InstallFolder());
    EXPECT_EQ(link.Arguments, "");
}

INSTANTIATE_TEST_SUITE_P(Press, Installation,
                         ::testing::Values(TPress::EnterInTheNameEdit, TPress::TheButton),
                         ::testing::PrintToStringParamName());

} // namespace
