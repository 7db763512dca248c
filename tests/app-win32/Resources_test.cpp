// The resources every executable that shows the window carries: the version
// information and the manifest, read back as Windows reads them.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::wstring OwnPath() {
    // A null module stands for the running executable, so the tests read the resources linked into
    // their own program.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::wstring VersionString(const std::vector<char>& block, const wchar_t* name) {
    // Strings are filed under a language and code page written as eight hex digits, here 0C0A and
    // 04E4 (1252). A block filed under another pair is not found and gives "<missing>", which
    // fails the comparison with both values in view.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\0C0A04E4\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) ||
        !value) {
        return L"<missing>";
    }
    // The query only points into block, so the text is copied out for the caller.
    return std::wstring(value);
}

TEST(Resources, VersionInformationNamesTheProductAndItsEdition) {
    const std::wstring path = OwnPath();
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    // A size of zero means that no version information could be read, and the test stops before
    // using an empty buffer.
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    EXPECT_EQ(VersionString(block, L"ProductName"), L"Actualizar Sendara");
    EXPECT_EQ(VersionString(block, L"ProductVersion"), L"23_24");
    EXPECT_EQ(VersionString(block, L"FileVersion"), L"23.24.0.0");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first, so (24, 23) puts 23 in the high word: 0x00170018, which
    // is version 23.24.
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(24, 23));
}

TEST(Resources, TheManifestAsksForTheUsersOwnRightsAndNamesWindowsVersions) {
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "a manifest resource";
    const HGLOBAL loaded = LoadResource(nullptr, found);
    // Resource data carries no terminating null, so the string is built with its explicit size.
    const std::string manifest(static_cast<const char*>(LockResource(loaded)),
                               SizeofResource(nullptr, found));
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    // Windows 10 and 11 share one identifier; Vista's is the oldest.
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    EXPECT_NE(manifest.find("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), std::string::npos);
}

TEST(Resources, TheManifestNamesTheProcessorTheProgramIsBuiltFor) {
    // Windows refuses to start a program whose manifest names another one.
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "a manifest resource";
    const std::string manifest(static_cast<const char*>(LockResource(LoadResource(nullptr, found))),
                               SizeofResource(nullptr, found));
    // The module handle is the address at which the program is loaded. The DOS header lies there,
    // and its e_lfanew gives the offset of the NT headers, whose machine field records the
    // processor the program was linked for.
    const auto* image = reinterpret_cast<const std::uint8_t*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const WORD machine = nt->FileHeader.Machine;
    // With other machines ruled out here, the choice below can take anything but I386 as AMD64.
    ASSERT_TRUE(machine == IMAGE_FILE_MACHINE_I386 || machine == IMAGE_FILE_MACHINE_AMD64);
    const std::string expected = machine == IMAGE_FILE_MACHINE_I386
                                     ? "processorArchitecture=\"x86\""
                                     : "processorArchitecture=\"amd64\"";
    EXPECT_NE(manifest.find(expected), std::string::npos) << manifest;
}

} // namespace
