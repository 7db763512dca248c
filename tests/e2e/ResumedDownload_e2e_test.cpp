// The package download through the window when the connection lets it down:
// a relay between the window and the real demo service breaks, resets or
// stalls the transfer, or answers the request for the rest in a way that
// does not continue the part. Each time the run ends as it should, and an
// installation that goes on installs exactly the package.
#include "app/MessageBoxes.h"
#include "app/qt/Program.h"
#include "app/qt/QStringAnsi.h"
#include "service/ServiceMessages.h"
#include "tests/common/FaultRelay.h"
#include "tests/common/PackageProgressLog.h"
#include "tests/common/ResumedDownloadChecks.h"
#include "tests/common/ScopedHomeLinux.h"
#include "tests/e2e/support/DemoSchool.h"
#include "tests/e2e/support/DemoServiceProcess.h"
#include "tests/e2e/support/InstalledFiles.h"
#include "tests/e2e/support/RunWatcher.h"
#include "tools/demo-service/DemoPackage.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testrelay::RequestField;
using testrelay::TFault;
using testrelay::TPlannedFault;

namespace {

using namespace std::chrono_literals;

const std::string& Package() {
    static const std::string package = demo::BuildDemoPackage(demo::DemoPackageItems());
    return package;
}

std::uint64_t PercentOfPackage(int percent) {
    return Package().size() * static_cast<std::uint64_t>(percent) / 100;
}

// One run of the program: the window signed in as the demo school, the
// package fetched through the relay, the rest straight from the service.
class ProgramRun {
public:
    // start: sign in and run at once; otherwise Start does.
    ProgramRun(const DemoServiceProcess& service, const testrelay::TFaultRelay& relay,
               std::vector<std::chrono::milliseconds> waits = {1ms, 1ms, 1ms, 1ms, 1ms},
               bool start = true)
        : program_({}, {service.ServiceBaseUrl(), relay.Url()}) {
        program_.Flow.HTTP.ResumeWaits = std::move(waits);
        program_.Flow.HTTP.StallLimit = 500ms;
        if (start) {
            Start();
        }
    }
    void Start() {
        form_.show();
        SignInAsDemoSchoolAndRun(form_);
    }
    TForm1& Form() { return form_; }

    bool Finished() const { return form_.isVisible() && form_.ImageFin->isVisible(); }
    bool Ended() const { return !form_.isVisible(); }
    // The package's progress events.
    const TPackageProgressLog& Progress() const { return progress_; }
    const std::vector<QString>& Shown() const { return shown_; }

private:
    std::vector<QString> shown_;
    const ScopedMessageHandler answer_{[this](const TShownMessage& message) {
        shown_.push_back(QString::fromStdString(message.Text));
    }};
    TProgram program_;
    TForm1& form_ = program_.Form;
    TPackageProgressLog progress_{program_.Flow.HTTP, static_cast<std::int64_t>(Package().size())};
};

class ResumedDownload : public ::testing::Test {
protected:
    // Every item of the package is installed with its bytes; no package file
    // and no resume note are left behind.
    void ExpectInstalledPackage() const {
        for (const demo::TDemoItem& item : demo::DemoPackageItems()) {
            const fs::path installed = installFolder_ / item.InstalledPath;
            if (item.InstalledPath.ends_with(".dll") || item.InstalledPath.ends_with('/')) {
                continue;
            }
            EXPECT_TRUE(ReadFileBytes(installed) == item.Entry.Data) << item.InstalledPath;
        }
        EXPECT_FALSE(fs::exists(installFolder_ / "sendara.zip"));
        EXPECT_FALSE(fs::exists(installFolder_ / "sendara.zip.resume"));
    }

    const DemoServiceProcess service_;
    const ScopedHome home_;
    const fs::path installFolder_ = home_.Documents() / "ProgramaSendara23_24";
};

// A break, a reset or a stall at 90 %: the rest is asked for and appended,
// and the display goes on from where it was.
TEST_F(ResumedDownload, ATransferCutAtNinetyPercentResumesAndInstalls) {
    for (const TFault fault : {TFault::CloseAfter, TFault::ResetAfter, TFault::StallAfter}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const testrelay::TPlannedFault cut{fault, PercentOfPackage(90)};
        fs::remove_all(installFolder_);
        const testrelay::TFaultRelay relay(service_.Port(), {cut});
        const ProgramRun run(service_, relay);
        ASSERT_TRUE(run.Finished()) << "the installation reached its end";
        EXPECT_TRUE(run.Shown().size() == 1u) << "only the invoice's message";
        ExpectInstalledPackage();
        ExpectResumedOnce(relay, cut, Package().size(), run.Progress());
    }
}

// The service's answer to the request for the rest: the whole file again
// installs the package, and so does a part that starts elsewhere, after
// which the whole file is asked for.
TEST_F(ResumedDownload, AnAnswerThatIsNotTheRestIsTakenAsItShouldBe) {
    {
        const testrelay::TFaultRelay relay(
            service_.Port(),
            {{TFault::CloseAfter, PercentOfPackage(50)}, {TFault::WholeForRange, 0}});
        const ProgramRun run(service_, relay);
        ASSERT_TRUE(run.Finished());
        ExpectInstalledPackage();
        EXPECT_EQ(run.Progress().Begins(), 2) << "the display starts again with the whole file";
    }
    fs::remove_all(installFolder_);
    {
        const testrelay::TFaultRelay relay(
            service_.Port(),
            {{TFault::CloseAfter, PercentOfPackage(50)}, {TFault::ShiftedRange, 0}});
        const ProgramRun run(service_, relay);
        ASSERT_TRUE(run.Finished());
        ExpectInstalledPackage();
        const auto heads = relay.RequestHeads();
        ASSERT_EQ(heads.size(), 3u);
        EXPECT_EQ(RequestField(heads[2], "Range"), "") << "the misplaced part is not taken";
        EXPECT_EQ(run.Progress().Begins(), 2) << "the display starts again with the whole file";
    }
}

// The rest comes without its length and the connection closes exactly
// between two items: the items before the cut would install, and nothing
// would show that the others are missing. The download is complete only at
// the length the first answer announced, so the program asks again.
TEST_F(ResumedDownload, ARestCutBetweenTwoItemsIsNoFinishedPackage) {
    const std::uint64_t first = PercentOfPackage(30);
    const std::uint64_t boundary = ItemBoundaryPastTheMiddle(Package());
    const TPlannedFault cut{TFault::CloseAfter, first};
    const TPlannedFault toTheBoundary{TFault::UnframedCloseAfter, boundary - first};
    const TPlannedFault nothing{TFault::UnframedCloseAfter, 0};
    {
        // Every later rest is cut too: the program gives up, not finished.
        const testrelay::TFaultRelay relay(
            service_.Port(), {cut, toTheBoundary, nothing, nothing, nothing, nothing});
        const ProgramRun run(service_, relay);
        EXPECT_FALSE(run.Finished());
        EXPECT_TRUE(run.Ended());
        EXPECT_EQ(run.Shown(), std::vector<QString>{AnsiToQString(ConnectionFailedMessage)});
        EXPECT_EQ(relay.RequestHeads().size(), 6u);
        EXPECT_FALSE(fs::exists(installFolder_ / "SendaraWindows23_24.exe"));
        ExpectPartKept(installFolder_ / "sendara.zip", boundary);
    }
    fs::remove_all(installFolder_);
    {
        // The next rest is whole: the package installs.
        const testrelay::TFaultRelay relay(service_.Port(), {cut, toTheBoundary});
        const ProgramRun run(service_, relay);
        ASSERT_TRUE(run.Finished());
        ExpectInstalledPackage();
        const auto heads = relay.RequestHeads();
        ASSERT_EQ(heads.size(), 3u);
        EXPECT_EQ(RequestField(heads[2], "Range"), "bytes=" + std::to_string(boundary) + "-");
        EXPECT_EQ(run.Progress().Begins(), 1);
    }
}

// "Cerrar" while the download waits to ask for the rest ends the program at
// once (the wait here is an hour), and leaves the part for the next run.
TEST_F(ResumedDownload, ClosingTheWindowDuringTheWaitEndsTheProgram) {
    const testrelay::TFaultRelay relay(service_.Port(),
                                       {{TFault::CloseAfter, PercentOfPackage(50)}});
    const fs::path package = installFolder_ / "sendara.zip";
    ProgramRun run(service_, relay, {std::chrono::hours(1)}, false);
    bool closed = false;
    const RunWatcher watcher([&] {
        if (!closed && CutAndStored(relay, package, PercentOfPackage(50))) {
            closed = true;
            QTest::mouseClick(run.Form().BitBtn1, Qt::LeftButton);
        }
    });
    run.Start();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(run.Ended());
    EXPECT_TRUE(run.Shown().empty()) << "no message after closing";
    EXPECT_EQ(relay.RequestHeads().size(), 1u);
    ExpectPartKept(package, PercentOfPackage(50));
}

// A run that gives up leaves its part; the next run carries on from there.
TEST_F(ResumedDownload, TheNextRunCarriesOnWhereAFailedRunStopped) {
    {
        const testrelay::TFaultRelay relay(service_.Port(),
                                           {{TFault::CloseAfter, PercentOfPackage(60)}});
        const ProgramRun run(service_, relay, {}); // no second try in this run
        EXPECT_TRUE(run.Ended());
        EXPECT_EQ(run.Shown(), std::vector<QString>{AnsiToQString(ConnectionFailedMessage)});
        ExpectPartKept(installFolder_ / "sendara.zip", PercentOfPackage(60));
    }
    const testrelay::TFaultRelay relay(service_.Port(), {});
    const ProgramRun run(service_, relay);
    ASSERT_TRUE(run.Finished());
    ExpectInstalledPackage();
    const auto heads = relay.RequestHeads();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(RequestField(heads[0], "Range"),
              "bytes=" + std::to_string(PercentOfPackage(60)) + "-");
    ASSERT_FALSE(run.Progress().Counts().empty());
    EXPECT_GT(run.Progress().Counts().front(), static_cast<std::int64_t>(PercentOfPackage(60)))
        << "the display goes on from the part";
    EXPECT_EQ(run.Progress().Counts().back(), static_cast<std::int64_t>(Package().size()));
    EXPECT_LE(relay.BytesToClient(), Package().size() - PercentOfPackage(60) + 1000);
}

} // namespace
