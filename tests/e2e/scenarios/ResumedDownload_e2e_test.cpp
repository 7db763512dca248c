// The package download through the window when the connection lets it down:
// the fault relay, in the test program, stands between the window and the
// demo service, and breaks, resets or stalls the transfer, cuts it where no
// framing shows it, or answers the request for the rest in a way that does
// not continue the part. Each time the run ends as it should, and a run that
// goes on installs exactly the package, within one run of the program or
// across two.
#include "service/ServiceMessages.h"
#include "tests/common/FaultRelay.h"
#include "tests/common/PackageProgressLog.h"
#include "tests/common/ResumedDownloadChecks.h"
#include "tests/common/ZipWriter.h"
#include "tests/e2e/scenarios/support/ProgramRun.h"
#include "tests/e2e/scenarios/support/ProgramUnderTest.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testrelay::RequestField;
using testrelay::TFault;
using testrelay::TFaultRelay;
using testrelay::TPlannedFault;

namespace {

using namespace std::chrono_literals;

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
    TRelayedRun(const IUserFolders& folders, const IDemoService& service, const TFaultRelay& relay,
                std::vector<std::chrono::milliseconds> waits = {1ms, 1ms, 1ms, 1ms, 1ms},
                bool start = true)
        : run_(folders, {service.Urls().ServiceBaseUrl, relay.Url()}, service),
          progress_(run_.Flow().HTTP, static_cast<std::int64_t>(service.Package().size())) {
        run_.Flow().HTTP.ResumeWaits = std::move(waits);
        run_.Flow().HTTP.StallLimit = 500ms;
        if (start) {
            Start();
        }
    }
    void Start() { run_.Run(); }
    IWindowDriver& Window() { return run_.Window(); }

    bool Finished() const { return run_.Finished(); }
    bool Ended() const { return run_.Ended(); }
    const std::vector<TAnsiString>& Shown() const { return run_.Shown(); }
    const TPackageProgressLog& Progress() const { return progress_; }

private:
    TProgramRun run_;
    TPackageProgressLog progress_;
};

class ResumedDownload : public ::testing::Test {
protected:
    void SetUp() override {
        if (!service_) {
            GTEST_SKIP() << NoDemoService;
        }
    }

    std::uint64_t PackageSize() const { return service_->Package().size(); }
    std::uint64_t PercentOfPackage(int percent) const {
        return PackageSize() * static_cast<std::uint64_t>(percent) / 100;
    }

    const std::unique_ptr<IDemoService> service_ = StartDemoService(TServiceSpeed::AsFastAsItGoes);
};

// A break, a reset or a stall at 90 %: the rest is asked for with the first
// answer's ETag and appended, and the display goes on from where it was.
TEST_F(ResumedDownload, ATransferCutAtNinetyPercentResumesAndInstalls) {
    for (const TFault fault : {TFault::CloseAfter, TFault::ResetAfter, TFault::StallAfter}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const TPlannedFault cut{fault, PercentOfPackage(90)};
        const auto folders = FreshUser();
        const TFaultRelay relay(service_->Port(), {cut});
        const TRelayedRun run(*folders, *service_, relay);
        ASSERT_TRUE(run.Finished()) << "the installation reached its end";
        EXPECT_EQ(run.Shown().size(), 1u) << "only the invoice's message";
        service_->ExpectInstalled(folders->InstallFolder());
        ExpectResumedOnce(relay, cut, PackageSize(), run.Progress());
    }
}

// The service's answer to the request for the rest: the whole file again
// installs the package, and so does a part that starts elsewhere, after
// which the whole file is asked for.
TEST_F(ResumedDownload, AnAnswerThatIsNotTheRestIsTakenAsItShouldBe) {
    {
        const auto folders = FreshUser();
        const TFaultRelay relay(service_->Port(), {{TFault::CloseAfter, PercentOfPackage(50)},
                                                   {TFault::WholeForRange, 0}});
        const TRelayedRun run(*folders, *service_, relay);
        ASSERT_TRUE(run.Finished());
        service_->ExpectInstalled(folders->InstallFolder());
        EXPECT_EQ(run.Progress().Begins(), 2) << "the display starts again with the whole file";
    }
    const auto folders = FreshUser();
    const TFaultRelay relay(
        service_->Port(), {{TFault::CloseAfter, PercentOfPackage(50)}, {TFault::ShiftedRange, 0}});
    const TRelayedRun run(*folders, *service_, relay);
    ASSERT_TRUE(run.Finished());
    service_->ExpectInstalled(folders->InstallFolder());
    const auto heads = relay.RequestHeads();
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(RequestField(heads[2], "Range"), "") << "the misplaced part is not taken";
    EXPECT_EQ(run.Progress().Begins(), 2) << "the display starts again with the whole file";
}

// The rest comes without its length and the connection closes exactly
// between two items: the items before the cut would install, and nothing
// would show that the others are missing. The download is complete only at
// the length the first answer announced, so the program asks again.
TEST_F(ResumedDownload, ARestCutBetweenTwoItemsIsNoFinishedPackage) {
    const std::uint64_t first = PercentOfPackage(30);
    const std::uint64_t boundary = ItemBoundaryPastTheMiddle(service_->Package());
    const TPlannedFault cut{TFault::CloseAfter, first};
    const TPlannedFault toTheBoundary{TFault::UnframedCloseAfter, boundary - first};
    const TPlannedFault nothing{TFault::UnframedCloseAfter, 0};
    {
        // Every later rest is cut too: the program gives up, not finished.
        const auto folders = FreshUser();
        const TFaultRelay relay(service_->Port(),
                                {cut, toTheBoundary, nothing, nothing, nothing, nothing});
        const TRelayedRun run(*folders, *service_, relay);
        EXPECT_FALSE(run.Finished());
        EXPECT_TRUE(run.Ended());
        EXPECT_EQ(run.Shown(), std::vector<TAnsiString>{ConnectionFailedMessage});
        EXPECT_EQ(relay.RequestHeads().size(), 6u);
        EXPECT_FALSE(fs::exists(folders->InstallFolder() / "sendara23_24")) << "nothing extracted";
        EXPECT_FALSE(fs::exists(folders->InstallFolder() / "SendaraWindows23_24.exe"));
        ExpectPartKept(folders->InstallFolder() / "sendara.zip", boundary);
    }
    // The next rest is whole: the package installs.
    const auto folders = FreshUser();
    const TFaultRelay relay(service_->Port(), {cut, toTheBoundary});
    const TRelayedRun run(*folders, *service_, relay);
    ASSERT_TRUE(run.Finished());
    service_->ExpectInstalled(folders->InstallFolder());
    const auto heads = relay.RequestHeads();
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(RequestField(heads[2], "Range"), RangeFrom(boundary));
    EXPECT_EQ(run.Progress().Begins(), 1);
}

// "Cerrar" while the download waits to ask for the rest ends the program at
// once (the wait here is an hour), and leaves the part for the next run.
TEST_F(ResumedDownload, ClosingTheWindowDuringTheWaitEndsTheProgram) {
    const auto folders = FreshUser();
    const TFaultRelay relay(service_->Port(), {{TFault::CloseAfter, PercentOfPackage(50)}});
    const fs::path package = folders->InstallFolder() / "sendara.zip";
    TRelayedRun run(*folders, *service_, relay, {std::chrono::hours(1)}, false);
    bool closed = false;
    const auto watch = run.Window().Watch([&] {
        if (!closed && CutAndStored(relay, package, PercentOfPackage(50))) {
            closed = true;
            run.Window().ClickFromALook(TControl::BitBtn1);
        }
    });
    run.Start();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(run.Ended());
    EXPECT_TRUE(run.Shown().empty()) << "no message after closing";
    EXPECT_EQ(relay.RequestHeads().size(), 1u);
    ExpectPartKept(package, PercentOfPackage(50));
}

// How a run gives up: the first try breaks at 60 %, and each further try,
// where the run has any, a little on.
struct TGivingUpCase {
    const char* Name;
    std::vector<std::chrono::milliseconds> Waits; // one a further try
};

void PrintTo(const TGivingUpCase& row, std::ostream* out) {
    *out << row.Name;
}

class ResumedDownloadAfterGivingUp : public ResumedDownload,
                                     public ::testing::WithParamInterface<TGivingUpCase> {};

// A run whose every try breaks gives up after its last wait and leaves the
// part with its note; the next run of the program carries on from there,
// with the validator of the note.
TEST_P(ResumedDownloadAfterGivingUp, TheNextRunCarriesOnWhereAFailedRunStopped) {
    const auto folders = FreshUser();
    const fs::path package = folders->InstallFolder() / "sendara.zip";
    constexpr std::uint64_t Step = 10'000;
    const std::size_t moreTries = GetParam().Waits.size();
    std::vector<TPlannedFault> plan{{TFault::CloseAfter, PercentOfPackage(60)}};
    plan.resize(1 + moreTries, {TFault::CloseAfter, Step});
    const std::uint64_t part = PercentOfPackage(60) + moreTries * Step;
    std::string etag;
    {
        const TFaultRelay relay(service_->Port(), plan);
        const TRelayedRun run(*folders, *service_, relay, GetParam().Waits);
        EXPECT_TRUE(run.Ended());
        EXPECT_EQ(run.Shown(), std::vector<TAnsiString>{ConnectionFailedMessage});
        ExpectPartKept(package, part);
        EXPECT_FALSE(fs::exists(folders->InstallFolder() / "sendara23_24")) << "nothing extracted";
        const std::string note = ziptest::ReadFile(folders->InstallFolder() / "sendara.zip.resume");
        etag = note.substr(0, note.find('\n'));
        EXPECT_TRUE(etag.starts_with('"')) << note;
        const auto heads = relay.RequestHeads();
        ASSERT_EQ(heads.size(), 1 + moreTries);
        EXPECT_EQ(RequestField(heads[0], "Range"), "");
        for (std::size_t i = 1; i < heads.size(); ++i) {
            EXPECT_EQ(RequestField(heads[i], "Range"),
                      RangeFrom(PercentOfPackage(60) + (i - 1) * Step));
            EXPECT_EQ(RequestField(heads[i], "If-Range"), etag);
        }
    }
    const TFaultRelay relay(service_->Port(), {});
    const TRelayedRun run(*folders, *service_, relay);
    ASSERT_TRUE(run.Finished());
    service_->ExpectInstalled(folders->InstallFolder());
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

const TGivingUpCase GivingUpCases[] = {
    {"WithoutASecondTry", {}},
    {"AfterFiveMoreTries", {1ms, 1ms, 1ms, 1ms, 1ms}},
};

INSTANTIATE_TEST_SUITE_P(Runs, ResumedDownloadAfterGivingUp, ::testing::ValuesIn(GivingUpCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
