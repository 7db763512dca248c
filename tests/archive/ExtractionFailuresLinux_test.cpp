// A full disk, made with a file-size limit in a child process (Linux).

#include "support/ExtractionFixture.h"
#include "tests/common/ZipWriterExtras.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using archivetest::FileItem;
using archivetest::TExtraction;

const std::string Text = "Sendara 23_24\r\n";

// In a child process whose file-size limit is 64 KiB, as on a full disk: the
// second item cannot be written whole. Returns a code telling what went wrong.
int ExtractOntoAFullDisk(TExtraction& run) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return 10;
    }
    int failures = 0;
    bool ended = false;
    // The disk-full event keeps its default behaviour: cancel.
    run.Archiver.OnDiskFull = nullptr;
    run.Archiver.OnProcessFileFailure = [&failures](auto&&...) { ++failures; };
    run.Archiver.OnOverallProgress = [&ended](TZFBaseArchiver&, double, TZFProcessOperation,
                                              TZFProgressPhase phase,
                                              bool&) { ended = ended || phase == ppEnd; };
    try {
        run.Run();
    } catch (...) {
        return 11;
    }
    if (failures != 0) {
        return 12;
    }
    if (!ended || !run.Archiver.CancelRequested()) {
        return 13;
    }
    if (run.Output("first.txt") != Text) {
        return 14;
    }
    if (run.Output("big.bin") != "<missing>" || run.Output("third.txt") != "<missing>") {
        return 15;
    }
    return 0;
}

TEST(ExtractionFailureTest, AFullDiskEndsTheRunSilentlyAndDeletesThePartialFile) {
    TExtraction run({FileItem("first.txt", Text),
                     FileItem("big.bin", ziptest::Incompressible(200 * 1024)),
                     FileItem("third.txt", Text)});
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::_exit(ExtractOntoAFullDisk(run));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
