// The package download through the Win32 window when the connection lets it
// down: the fault relay, in this process over Winsock, stands between the
// window and the demo service that with-demo-service.sh started, and breaks,
// resets or stalls the transfer, or cuts it where no framing shows it. The
// download asks for the rest and installs exactly the package, within one
// run of the program or across two.
#include "platform/ComApartment.h"
#include "service/ServiceMessages.h"
#include "support/DemoSignIn.h"
#include "support/InstalledPackage.h"
#include "support/ProgramRun.h"
#include "support/RunWatcher.h"
#include "tests/common/FaultRelay.h"
#include "tests/common/PackageProgressLog.h"
#include "tests/common/ResumedDownloadChecks.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testrelay::RequestField;
using testrelay::TFault;
using testrelay::TFaultRelay;

namespace {

using namespace std::chrono_literals;

std::uint64_t PackageSize() {
    static const std::uint64_t size = fs::file_size(Setting("SENDARA_DEMO_PACKAGE"));
    return size;
}

std::uint64_t PercentOfPackage(int percent) {
    return PackageSize() * static_cast<std::uint64_t>(percent) / 100;
}

std::string RangeFrom(std::uint64_t from) {
    return "bytes=" + std::to_string(from) + "-";
}

// One run of the program whose package comes through the relay (the sign-in
// and the invoice straight from the service), with its package's progress
// events noted; unless told not to start, the run is over when the object
// has been made. The waits between tries and the stall limit are short, so
// that the test takes no time of its own.
class TRelayedRun {
public:
    TRelayedRun(const TTempUserFolders& folders, const TFaultRelay& relay,
                std::vector<std::chrono::milliseconds> waits = {1ms, 1ms, 1ms, 1ms, 1ms},
                bool start = true)
        : run_(folders, {Setting("SENDARA_DEMO_SERVICE_URL"), relay.Url()}) {
        run_.Program().Flow.HTTP.ResumeWaits = std::move(waits);
        run_.Program().Flow.HTTP.StallLimit = 500ms;
        if (start) {
            Start();
        }
    }
    void Start() { run_.Run(); }
    TForm1& Form() { return run_.Program().Form; }

    bool Finished() const { return run_.Finished(); }
    bool Ended() const { return run_.Ended(); }
    const std::vector<TAnsiString>& Shown() const { return run_.Shown(); }
    const TPackageProgressLog& Progress() const { return progress_; }

private:
    TProgramRun run_;
    TPackageProgressLog progress_{run_.Program().Flow.HTTP,
                                  static_cast<std::int64_t>(PackageSize())};
};

class ResumedDownload : public ::testing::Test {
protected:
    void SetUp() override {
        if (Setting("SENDARA_DEMO_PACKAGE").empty()) {
            GTEST_SKIP() << "no demo service: configure the Windows build with "
                            "-DSENDARA_DEMO_SERVICE=<Linux build>/bin/sendara-demo-service";
        }
    }

    void ExpectInstalled(const TTempUserFolders& folders) const {
        ExpectInstalledPackage(folders.InstallFolder(), Setting("SENDARA_DEMO_ITEMS"));
    }

    const platform::TComApartment com_;
};

// A break, a reset or a stall at 90 %: the rest is asked for with the first
// answer's ETag and appended, and the display goes on from where it was.
TEST_F(ResumedDownload, ATransferCutAtNinetyPercentResumesAndInstalls) {
    for (const TFault fault : {TFault::CloseAfter, TFault::ResetAfter, TFault::StallAfter}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const testrelay::TPlannedFault cut{fault, PercentOfPackage(90)};
        const TTempUserFolders folders;
        const TFaultRelay relay(DemoServicePort(), {cut});
        const TRelayedRun run(folders, relay);
        ASSERT_TRUE(run.Finished()) << "the installation reached its end";
        EXPECT_EQ(run.Shown().size(), 1u) << "only the invoice's message";
        ExpectInstalled(folders);
        ExpectResumedOnce(relay, cut, PackageSize(), run.Progress());
    }
}

// The service's answer to the request for the rest: the whole file again
// installs the package, and so does a part that starts elsewhere, after
// which the whole file is asked for.
TEST_F(ResumedDownload, AnAnswerThatIsNotTheRestIsTakenAsItShouldBe) {
    {
        const TTempUserFolders folders;
        const TFaultRelay relay(DemoServicePort(), {{TFault::CloseAfter, PercentOfPackage(50)},
                                                    {TFault::WholeForRange, 0}});
        const TRelayedRun run(folders, relay);
        ASSERT_TRUE(run.Finished());
        ExpectInstalled(folders);
        EXPECT_EQ(run.Progress().Begins(), 2) << "the display starts again with the whole file";
    }
    const TTempUserFolders folders;
    const TFaultRelay relay(
        DemoServicePort(), {{TFault::CloseAfter, PercentOfPackage(50)}, {TFault::ShiftedRange, 0}});
    const TRelayedRun run(folders, relay);
    ASSERT_TRUE(run.Finished());
    ExpectInstalled(folders);
    const auto heads = relay.RequestHeads();
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(RequestField(heads[2], "Range"), "") << "the misplaced part is not taken";
    EXPECT_EQ(run.Progress().Begins(), 2) << "the display starts again with the whole file";
}

std::string PackageBytes() {
    std::ifstream in(fs::path(Setting("SENDARA_DEMO_PACKAGE")), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The rest comes without its length and the connection closes exactly
// between two items: the items before the cut would install, and nothing
// would show that the others are missing. The download is complete only at
// the length the first answer announced, so the program asks again.
TEST_F(ResumedDownload, ARestCutBetweenTwoItemsIsNoFinishedPackage) {
    const std::uint64_t first = PercentOfPackage(30);
    const std::uint64_t boundary = ItemBoundaryPastTheMiddle(PackageBytes());
    const testrelay::TPlannedFault cut{TFault::CloseAfter, first};
    const testrelay::TPlannedFault toTheBoundary{TFault::UnframedCloseAfter, boundary - first};
    const testrelay::TPlannedFault nothing{TFault::UnframedCloseAfter, 0};
    {
        // Every later rest is cut too: the program gives up, not finished.
        const TTempUserFolders folders;
        const TFaultRelay relay(DemoServicePort(),
                                {cut, toTheBoundary, nothing, nothing, nothing, nothing});
        const TRelayedRun run(folders, relay);
        EXPECT_FALSE(run.Finished());
        EXPECT_TRUE(run.Ended());
        EXPECT_EQ(run.Shown(), std::vector<TAnsiString>{ConnectionFailedMessage});
        EXPECT_EQ(relay.RequestHeads().size(), 6u);
        EXPECT_FALSE(fs::exists(folders.InstallFolder() / "sendara23_24")) << "nothing extracted";
        ExpectPartKept(folders.InstallFolder() / "sendara.zip", boundary);
    }
    // The next rest is whole: the package installs.
    const TTempUserFolders folders;
    const TFaultRelay relay(DemoServicePort(), {cut, toTheBoundary});
    const TRelayedRun run(folders, relay);
    ASSERT_TRUE(run.Finished());
    ExpectInstalled(folders);
    const auto heads = relay.RequestHeads();
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(RequestField(heads[2], "Range"), RangeFrom(boundary));
    EXPECT_EQ(run.Progress().Begins(), 1);
}

// "Cerrar" while the download waits to ask for the rest ends the program at
// once (the wait here is an hour), and leaves the part for the next run.
TEST_F(ResumedDownload, ClosingTheWindowDuringTheWaitEndsTheProgram) {
    const TTempUserFolders folders;
    const TFaultRelay relay(DemoServicePort(), {{TFault::CloseAfter, PercentOfPackage(50)}});
    const fs::path package = folders.InstallFolder() / "sendara.zip";
    TRelayedRun run(folders, relay, {std::chrono::hours(1)}, false);
    bool closed = false;
    const TRunWatcher watcher([&] {
        if (!closed && CutAndStored(relay, package, PercentOfPackage(50))) {
            closed = true;
            PostMessageA(run.Form().BitBtn1, BM_CLICK, 0, 0);
        }
    });
    run.Start();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(run.Ended());
    EXPECT_TRUE(run.Shown().empty()) << "no message after closing";
    EXPECT_EQ(relay.RequestHeads().size(), 1u);
    ExpectPartKept(package, PercentOfPackage(50));
}

// A run whose every try breaks gives up after its last wait and leaves the
// part with its note; the next run of the program carries on from there.
TEST_F(ResumedDownload, TheNextRunCarriesOnWhereAFailedRunStopped) {
    const TTempUserFolders folders;
    const fs::path package = folders.InstallFolder() / "sendara.zip";
    // The first try breaks at 60 %, and each of the five more a little on.
    constexpr std::uint64_t Step = 10'000;
    constexpr std::size_t MoreTries = 5;
    std::vector<testrelay::TPlannedFault> plan{{TFault::CloseAfter, PercentOfPackage(60)}};
    plan.resize(1 + MoreTries, {TFault::CloseAfter, Step});
    const std::uint64_t part = PercentOfPackage(60) + MoreTries * Step;
    std::string etag;
    {
        const TFaultRelay relay(DemoServicePort(), plan);
        const TRelayedRun run(folders, relay);
        EXPECT_TRUE(run.Ended());
        EXPECT_EQ(run.Shown(), std::vector<TAnsiString>{ConnectionFailedMessage});
        ExpectPartKept(package, part);
        EXPECT_FALSE(fs::exists(folders.InstallFolder() / "sendara23_24")) << "nothing extracted";
        const auto heads = relay.RequestHeads();
        ASSERT_EQ(heads.size(), 1 + MoreTries);
        EXPECT_EQ(RequestField(heads[0], "Range"), "");
        etag = RequestField(heads[1], "If-Range");
        EXPECT_TRUE(etag.starts_with('"')) << etag;
        for (std::size_t i = 1; i < heads.size(); ++i) {
            EXPECT_EQ(RequestField(heads[i], "Range"),
                      RangeFrom(PercentOfPackage(60) + (i - 1) * Step));
            EXPECT_EQ(RequestField(heads[i], "If-Range"), etag);
        }
    }
    const TFaultRelay relay(DemoServicePort(), {});
    const TRelayedRun run(folders, relay);
    ASSERT_TRUE(run.Finished());
    ExpectInstalled(folders);
    const auto heads = relay.RequestHeads();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(RequestField(heads[0], "Range"), RangeFrom(part));
    EXPECT_EQ(RequestField(heads[0], "If-Range"), etag) << "the validator of the note";
    const std::vector<std::int64_t> counts = run.Progress().Counts();
    ASSERT_FALSE(counts.empty());
    EXPECT_GT(counts.front(), static_cast<std::int64_t>(part))
        << "the display goes on from the part";
    EXPECT_EQ(counts.back(), static_cast<std::int64_t>(PackageSize()));
    EXPECT_LE(relay.BytesToClient(), PackageSize() - part + 1000);
}

} // namespace
