// A DLL of a system name left in the program's folder (a Downloads folder)
// is never the one that TSystemDll loads. The test copies its own program and
// a planted msimg32.dll into a folder of their own and runs the copy as a
// probe, which says where the DLL it loaded lies. As a control, the probe's
// plain LoadLibraryW must take the planted one: the folder is searched there.
#include "platform/SystemDllWindows.h"
#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr wchar_t ProbeVariable[] = L"SENDARA_DLL_PROBE";

// The file of the msimg32.dll that the process has loaded.
std::string LoadedMsimg32() {
    const HMODULE module = GetModuleHandleW(L"msimg32.dll");
    if (module == nullptr) {
        return "none";
    }
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return fs::path(path).string();
}

// Runs only in the copy: "plain" loads msimg32 by the system's search,
// anything else through TSystemDll; prints the file it came from.
TEST(SystemDllProbe, SaysWhereMsimg32CameFrom) {
    wchar_t mode[16] = {};
    if (GetEnvironmentVariableW(ProbeVariable, mode, 16) == 0) {
        GTEST_SKIP() << "only the probe's";
    }
    if (std::wstring(mode) == L"plain") {
        LoadLibraryW(L"msimg32.dll");
        std::cout << "loaded: " << LoadedMsimg32() << "\n";
        return;
    }
    const platform::TSystemDll dll(L"msimg32.dll");
    EXPECT_TRUE(dll.Loaded());
    std::cout << "loaded: " << LoadedMsimg32() << "\n";
}

std::string ProbeLoad(const fs::path& probe, const wchar_t* mode) {
    SetEnvironmentVariableW(ProbeVariable, mode);
    const ziptest::ProcessResult result =
        ziptest::RunProcess({probe.string(), "--gtest_filter=SystemDllProbe.*"});
    SetEnvironmentVariableW(ProbeVariable, nullptr);
    EXPECT_EQ(result.ExitCode, 0) << result.Out << result.Err;
    const std::size_t at = result.Out.find("loaded: ");
    if (at == std::string::npos) {
        return "no answer: " + result.Out;
    }
    // The probe's standard output is text: its lines end with "\r\n".
    return result.Out.substr(at + 8, result.Out.find_first_of("\r\n", at) - at - 8);
}

// Windows paths: the same file whatever the case of its letters.
bool SameFile(const std::string& a, const fs::path& b) {
    return CompareStringOrdinal(fs::path(a).wstring().c_str(), -1, b.wstring().c_str(), -1, TRUE) ==
           CSTR_EQUAL;
}

TEST(SystemDllWindows, ADllBesideTheProgramIsNeverLoaded) {
    const ziptest::TempDir dir;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path probe = dir / "probe.exe";
    const fs::path planted = dir / "msimg32.dll";
    fs::copy_file(self, probe);
    fs::copy_file(SENDARA_PLANTED_DLL, planted);

    const std::string plain = ProbeLoad(probe, L"plain");
    if (!SameFile(plain, planted)) {
        GTEST_SKIP() << "this system does not take a DLL from the program's folder (" << plain
                     << "), so nothing is shown here";
    }
    const std::string bound = ProbeLoad(probe, L"system");
    EXPECT_FALSE(SameFile(bound, planted)) << bound;
    EXPECT_NE(bound.find("msimg32"), std::string::npos) << bound;
}

} // namespace
