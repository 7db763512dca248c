// The package download through the Win32 window when the connection lets it
// down: the fault relay, in this process over Winsock, stands between the
// window and the demo service that with-demo-service.sh started, and breaks,
// resets or stalls the transfer. The download asks for the rest and installs
// exactly the package, within one run of the program or across two.
#include "app/win32/MessageBoxes.h"
#include "app/win32/Program.h"
#include "platform/ComApartment.h"
#include "service/ServiceMessages.h"
#include "support/DemoSignIn.h"
#include "support/InstalledPackage.h"
#include "tests/common/FaultRelay.h"
#include "tests/common/PackageProgressLog.h"
#include "tests/common/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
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

// The user's folders, fresh for each test and given straight to the program.
struct TUserFolders {
    ziptest::TempDir Documents;
    ziptest::TempDir Desktop;

    TStartFolders Start() const {
        return {.Documents = [this] { return Documents.Path().u16string(); },
                .Desktop = [this] { return Desktop.Path().u16string(); }};
    }
    fs::path InstallFolder() const { return Documents.Path() / "ProgramaSendara23_24"; }
};

// One run of the program, start to end: the window signs in as the demo
// school and fetches the package through the relay, the rest straight from the
// service; the run is over when the object has been made. Waits between tries
// and the stall limit are short, so that the test takes no time of its own.
class TProgramRun {
public:
    TProgramRun(const TUserFolders& folders, const TFaultRelay& relay,
                std::vector<std::chrono::milliseconds> waits = {1ms, 1ms, 1ms, 1ms, 1ms})
        : program_(GetModuleHandleA(nullptr), folders.Start(),
                   {Setting("SENDARA_DEMO_SERVICE_URL"), relay.Url()}) {
        program_.Flow.HTTP.ResumeWaits = std::move(waits);
        program_.Flow.HTTP.StallLimit = 500ms;
        program_.Form.Show();
        program_.Form.ProcessMessages();
        TypeDemoSchool(program_.Form, "Ana Ruiz Soler");
        Press(program_.Form, TPress::TheButton);
    }
    // The quit request of a run that ended is taken back, so that the next
    // run's window gets its messages.
    ~TProgramRun() {
        MSG quit;
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    bool Finished() const {
        return IsWindowVisible(program_.Form.Handle()) && IsWindowVisible(program_.Form.ImageFin);
    }
    bool Ended() const { return !IsWindowVisible(program_.Form.Handle()); }
    // The texts of the message boxes shown, in order.
    const std::vector<std::string>& Shown() const { return shown_; }
    const TPackageProgressLog& Progress() const { return progress_; }

private:
    std::vector<std::string> shown_;
    const ScopedMessageHandler answer_{
        [this](const TShownMessage& message) { shown_.push_back(message.Text); }};
    TProgram program_;
    TPackageProgressLog progress_{program_.Flow.HTTP, static_cast<std::int64_t>(PackageSize())};
};

class ResumedDownload : public ::testing::Test {
protected:
    void SetUp() override {
        if (Setting("SENDARA_DEMO_PACKAGE").empty()) {
            GTEST_SKIP() << "no demo service: configure the Windows build with "
                            "-DSENDARA_DEMO_SERVICE=<Linux build>/bin/sendara-demo-service";
        }
    }

    void ExpectInstalled(const TUserFolders& folders) const {
        ExpectInstalledPackage(folders.InstallFolder(), Setting("SENDARA_DEMO_ITEMS"));
    }

    const platform::TComApartment com_;
};

// A break, a reset or a stall at 90 %: the rest is asked for with the first
// answer's ETag and appended, and the display goes on from where it was.
TEST_F(ResumedDownload, ATransferCutAtNinetyPercentResumesAndInstalls) {
    for (const TFault fault : {TFault::CloseAfter, TFault::ResetAfter, TFault::StallAfter}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const TUserFolders folders;
        const TFaultRelay relay(DemoServicePort(), {{fault, PercentOfPackage(90)}});
        const TProgramRun run(folders, relay);
        ASSERT_TRUE(run.Finished()) << "the installation reached its end";
        EXPECT_EQ(run.Shown().size(), 1u) << "only the invoice's message";
        ExpectInstalled(folders);
        const auto heads = relay.RequestHeads();
        ASSERT_EQ(heads.size(), 2u);
        EXPECT_EQ(RequestField(heads[0], "Range"), "");
        EXPECT_EQ(RequestField(heads[0], "If-Range"), "");
        const std::string range = RequestField(heads[1], "Range");
        ASSERT_TRUE(range.starts_with("bytes=") && range.ends_with("-")) << range;
        const std::uint64_t from = std::stoull(range.substr(6));
        // A reset throws away what had arrived but was not yet read.
        if (fault == TFault::ResetAfter) {
            EXPECT_LE(from, PercentOfPackage(90));
        } else {
            EXPECT_EQ(from, PercentOfPackage(90));
            // The heads of two answers besides the package's bytes, once each.
            EXPECT_LE(relay.BytesToClient(), PackageSize() + 2000);
        }
        EXPECT_TRUE(RequestField(heads[1], "If-Range").starts_with('"')) << "the ETag";
        EXPECT_EQ(run.Progress().Begins(), 1) << "one transfer for the display";
        EXPECT_TRUE(run.Progress().NeverGoesBack());
    }
}

// A run whose every try breaks gives up after its last wait and leaves the
// part with its note; the next run of the program carries on from there.
TEST_F(ResumedDownload, TheNextRunCarriesOnWhereAFailedRunStopped) {
    const TUserFolders folders;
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
        const TProgramRun run(folders, relay);
        EXPECT_TRUE(run.Ended());
        EXPECT_EQ(run.Shown(), std::vector<std::string>{std::string(ConnectionFailedMessage)});
        EXPECT_EQ(fs::file_size(package), part);
        EXPECT_TRUE(fs::exists(folders.InstallFolder() / "sendara.zip.resume"));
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
    const TProgramRun run(folders, relay);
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
