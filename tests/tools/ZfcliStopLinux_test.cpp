// zfcli extract stopped by Ctrl-C or a request to terminate: a real process on
// a pseudo-terminal, stopped by a real signal while it asks for the password
// of the item whose output file it has just created.

#include "support/StandInScannerLinux.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";
const std::string Encrypted = std::string(SENDARA_TEST_DATA_DIR) + "/pkware-encrypted.zip";

std::vector<std::string> RegularFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    if (!std::filesystem::exists(folder)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().filename().string());
        }
    }
    return files;
}

// The terminal's output up to and including text; false when the program
// ended first.
bool ReadUntil(int terminal, const std::string& text, std::string& seen) {
    char buffer[256];
    while (seen.find(text) == std::string::npos) {
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// zfcli extract, started on a pseudo-terminal of its own (terminal).
pid_t StartExtract(const std::string& archive, const std::string& out, int& terminal) {
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::execl(Zfcli.c_str(), Zfcli.c_str(), "extract", archive.c_str(), out.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Reads the terminal until it closes with the program, then takes the
// program's wait status; -1 when it cannot be had.
int WaitForEnd(pid_t child, int terminal, std::string& seen) {
    ReadUntil(terminal, "\x01never\x01", seen);
    int waited = 0;
    const pid_t ended = ::waitpid(child, &waited, 0);
    ::close(terminal);
    return ended == child ? waited : -1;
}

TEST(ZfcliStop, TheFileBeingWrittenIsRemovedAndTheStatusNamesTheSignal) {
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(signal);
        const ziptest::TempDir dir;
        int terminal = -1;
        const pid_t child = StartExtract(Encrypted, (dir / "out").string(), terminal);
        ASSERT_GE(child, 0);
        std::string seen;
        const bool asked = ReadUntil(terminal, "Enter password", seen);
        EXPECT_TRUE(asked) << seen;
        if (asked) {
            EXPECT_EQ(RegularFiles(dir / "out"), std::vector<std::string>{"one.txt"})
                << "the output file is made before its data is decoded";
            ::kill(child, signal);
        }
        const int waited = WaitForEnd(child, terminal, seen);
        ASSERT_TRUE(waited != -1 && WIFEXITED(waited))
            << "the program ended itself, after cleaning up";
        EXPECT_EQ(WEXITSTATUS(waited), status);
        EXPECT_EQ(RegularFiles(dir / "out"), std::vector<std::string>{})
            << "no partial file, and no item after it";
    }
}

// The items before the one being written are closed off the run's thread
// while a scanner holds each close: the stop still waits for those closes,
// and removes the partial file once it is closed.
TEST(ZfcliStop, WaitsForTheClosesAScannerHolds) {
    const ziptest::TempDir dir;
    ziptest::ZipSpec layout;
    for (const char* name : {"one.txt", "two.txt", "three.txt", "four.txt"}) {
        ziptest::ZipItem item;
        item.Name = name;
        item.Data = std::string("the text of ") + name;
        layout.Items.push_back(item);
    }
    ziptest::ZipItem secret;
    secret.Name = "secret.txt";
    secret.Flags = 1; // encrypted: its password is asked for
    secret.Data = "twelve bytes and the data";
    layout.Items.push_back(secret);
    ziptest::WriteFile(dir / "a.zip", ziptest::BuildZip(layout).Bytes);
    const ziptest::TStandInScanner scanner(dir / "closes.log", 50);
    int terminal = -1;
    const pid_t child = StartExtract((dir / "a.zip").string(), (dir / "out").string(), terminal);
    ASSERT_GE(child, 0);
    std::string seen;
    EXPECT_TRUE(ReadUntil(terminal, "Enter password", seen)) << seen;
    ::kill(child, SIGINT);
    const int waited = WaitForEnd(child, terminal, seen);
    ASSERT_TRUE(waited != -1 && WIFEXITED(waited));
    EXPECT_EQ(WEXITSTATUS(waited), 130);
    std::vector<std::string> files = RegularFiles(dir / "out");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"four.txt", "one.txt", "three.txt", "two.txt"}));
    for (const ziptest::ZipItem& item : layout.Items) {
        if (item.Name != "secret.txt") {
            EXPECT_EQ(ziptest::ReadFile(dir / "out" / item.Name), item.Data);
        }
    }
    std::vector<std::string> closed = scanner.Closed();
    std::sort(closed.begin(), closed.end());
    EXPECT_EQ(closed, (std::vector<std::string>{"four.txt", "one.txt", "secret.txt", "three.txt",
                                                "two.txt"}))
        << "every file closed by zfcli, the partial one too, before it ended";
}

} // namespace
