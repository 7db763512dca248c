// The window's handlers over the installation flow, without a window: a
// recording view, real files in temporary folders and a real HTTP server on
// loopback.
#include "app/FormHandlers.h"
#include "app/InstallationFlow.h"
#include "app/InstallationTexts.h"
#include "platform/CodePages.h"
#include "support/RecordingView.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestHttpServer.h"
#include "tests/common/TestPackages.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct DesktopCase {
    const char* Desktop;
    const char* Home;
    const char* Expected;
};

void PrintTo(const DesktopCase& row, std::ostream* out) {
    *out << "desktop \"" << row.Desktop << "\", home \"" << row.Home << "\"";
}

// The folders given in UTF-8.
TStartFolders Folders(std::string documents, std::string desktop, std::string home) {
    using codepages::Utf8ToWide;
    TStartFolders folders;
    folders.Documents = [documents] { return Utf8ToWide(documents); };
    folders.Desktop = [desktop] { return Utf8ToWide(desktop); };
    folders.Home = [home] { return Utf8ToWide(home); };
    return folders;
}

// The handlers on the recording view, with the flow they drive.
struct THandledFlow {
    THandledFlow(TStartFolders folders, TServiceUrls urls = {})
        : Handlers(View, Flow, std::move(folders)), Flow(Handlers, std::move(urls)) {}

    RecordingView View;
    TFormHandlers Handlers;
    TInstallationFlow Flow;
};

class DesktopFolder : public ::testing::TestWithParam<DesktopCase> {};

// Like the Documents folder, the Desktop folder falls back to the home folder;
// without either there is none, never the root folder.
TEST_P(DesktopFolder, FallsBackToTheHomeFolder) {
    const THandledFlow flow(Folders("/d", GetParam().Desktop, GetParam().Home));
    EXPECT_EQ(flow.Handlers.DesktopFolder(), codepages::Utf8ToWide(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopFolder,
    ::testing::Values(DesktopCase{"/home/ana/Escritorio", "/home/ana", "/home/ana/Escritorio"},
                      DesktopCase{"", "/home/ana", "/home/ana"}, DesktopCase{"", "", ""}));

// A run from a downloaded package to its end, the service on loopback.
class InstallationRun : public ::testing::Test {
protected:
    InstallationRun() {
        server_.OnRequest(
            [](const testhttp::TRecordedRequest&) { return testhttp::TReply::Text("%PDF-1.4\n"); });
    }

    // Starts the flow with the given Desktop and home folders and runs the
    // installation of a small package already in the installation folder.
    void Run(std::string desktop, std::string home) {
        flow_ = std::make_unique<THandledFlow>(
            Folders(documents_.Path().string(), std::move(desktop), std::move(home)),
            TServiceUrls{server_.Url("sendara/"), server_.Url()});
        flow_->Handlers.FormCreate();
        ziptest::WriteFile(installFolder_ / "sendara.zip", ziptest::SmallInstallablePackage());
        flow_->Handlers.RunInstallation();
    }
    const RecordingView& View() const { return flow_->View; }

    const ziptest::TempDir documents_;
    const ziptest::TempDir elsewhere_;
    const fs::path installFolder_ = documents_.Path() / "ProgramaSendara23_24";
    testhttp::TTestHttpServer server_;
    std::unique_ptr<THandledFlow> flow_;
};

TEST_F(InstallationRun, WithoutADesktopFolderTheShortcutGoesToTheHomeFolder) {
    Run("", elsewhere_.Path().string());
    EXPECT_TRUE(View().OnFinishedScreen());
    EXPECT_TRUE(fs::exists(elsewhere_.Path() / "SendaraWindows23_24.desktop"));
}

TEST_F(InstallationRun, WithoutAnyFolderNoShortcutIsWritten) {
    const fs::path atTheRoot = "/SendaraWindows23_24.desktop";
    ASSERT_FALSE(fs::exists(atTheRoot));
    Run("", "");
    EXPECT_TRUE(View().OnFinishedScreen()) << "the run still ends on the finished screen";
    EXPECT_EQ(View().Messages, std::vector<TAnsiString>{texts::InvoiceSaved});
    EXPECT_FALSE(fs::exists(atTheRoot));
    std::error_code ignored; // as the fault left it, should it come back
    fs::remove(atTheRoot, ignored);
}

} // namespace
