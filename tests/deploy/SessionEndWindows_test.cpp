// Under Wine: the end of the session stops an unattended run as Windows
// tells a program without a console of it, WM_QUERYENDSESSION and then
// WM_ENDSESSION to its top-level windows (here its hidden one): exit code 6,
// and no package published.
#include "support/DemoServiceRun.h"
#include "support/DeployRuns.h"
#include "tests/common/FileTree.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <windows.h>

#include <tlhelp32.h> // after windows.h, which it needs

namespace {

// The hidden window of a run that this test started: other tests' runs,
// beside it in the same Wine prefix, have such windows too.
HWND WindowOfOurChild() {
    DWORD parentOf = 0;
    for (HWND window = ::FindWindowExW(nullptr, nullptr, L"ActualizarSendaraSessionEnd", nullptr);
         window != nullptr;
         window = ::FindWindowExW(nullptr, window, L"ActualizarSendaraSessionEnd", nullptr)) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
             more = ::Process32NextW(snapshot, &entry)) {
            if (entry.th32ProcessID == process) {
                parentOf = entry.th32ParentProcessID;
            }
        }
        ::CloseHandle(snapshot);
        if (parentOf == ::GetCurrentProcessId()) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

namespace fs = std::filesystem;

TEST(SessionEnd, StopsTheRunWithSix) {
    TDemoServiceRun service;
    if (!service.Available()) {
        GTEST_SKIP() << "no demo service";
    }
    const ziptest::TempDir admin;
    const ziptest::TempDir share;
    const fs::path credentials =
        WriteCredentials(admin.Path(), service.Identifier, service.Password);
    ziptest::ProcessResult run;
    // 100 KiB a second: the package takes half a minute.
    std::thread program([&] {
        run = RunDeployment({"--unattended", "--credentials=" + Arg(credentials),
                             "--download-to=" + Arg(share.Path()), "--limit-rate=100K"},
                            service.Urls());
    });
    HWND window = nullptr;
    for (int i = 0; i < 500 && window == nullptr; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        window = WindowOfOurChild();
    }
    ASSERT_NE(window, nullptr) << "no window of the run's";
    while (!fs::exists(share.Path() / "sendara.zip.part")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                          &answer);
    EXPECT_EQ(answer, TRUE) << "the session may end";
    const auto asked = std::chrono::steady_clock::now();
    ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000,
                          &answer);
    program.join();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(4))
        << "stopped within the session's patience";
    EXPECT_EQ(run.ExitCode, 6) << run.Err;
    EXPECT_FALSE(fs::exists(share.Path() / "sendara.zip")) << "no package published";
}
