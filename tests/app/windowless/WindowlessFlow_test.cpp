// The installation flow driven by a view without any window, as a deployment
// tool will drive it: each step takes its inputs and returns its outcome, the
// messages come by id, and every question is answered without a person. No
// window, no display and no GUI library: this program builds and runs on
// both platforms (under Wine on Linux).
#include "WindowlessView.h"
#include "app/InstallationFlow.h"
#include "platform/ComApartment.h"
#include "tests/common/FileTree.h"
#include "tests/common/FolderLockHolder.h"
#include "tests/common/LoopbackSockets.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestHttpServer.h"
#include "tests/common/TestPackages.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testhttp::TReply;

namespace {

// Every path handed to the flow goes through here, since the flow takes UTF-16 text on both
// platforms whatever the native path encoding is.
std::u16string PathOf(const fs::path& path) {
    return path.u16string();
}

// The service is never asked in a run from a folder: its URLs lead nowhere.
TServiceUrls Nowhere() {
    // AFailedDownloadIsANetworkOutcome does use these URLs and counts on the port refusing the
    // connection. The order of the pair is the one the sign-in and download tests use: the
    // sendara/ URL first, the root second.
    const std::string base = "http://127.0.0.1:" + std::to_string(RefusingLoopbackPort()) + "/";
    return {base + "sendara/", base};
}

// The installation, the package and the desktop each get a folder of their own, so a test can list
// one tree and see exactly what the run did there. gtest builds a new fixture for each test, so
// the view's records start empty.
class WindowlessFlow : public ::testing::Test {
protected:
    // A package that a download left in a folder of its own (a share).
    fs::path Share(const std::string& bytes) {
        const fs::path package = share_.Path() / "sendara.zip";
        ziptest::WriteFile(package, bytes);
        return package;
    }
    // EveryItem makes a left-out item fail the run, which ItemLeftOut depends on; a test that
    // wants the looser rule changes its copy of the request. DeletePackage stays off because the
    // package belongs to the share.
    TInstallRequest FromShare(const fs::path& package) {
        return {.Package = PathOf(package),
                .DeletePackage = false,
                .FetchInvoice = false,
                .DesktopFolder = PathOf(desktop_.Path()),
                .EveryItem = true};
    }
    // Spelled out here and not asked of the flow, so the tests also check which folder the flow
    // chooses below its base folder. It can be filled before the run, to prepare what an
    // installation finds.
    fs::path Installed() const { return base_.Path() / "ProgramaSendara23_24"; }

    // Declared first, so it is made before the other members and destroyed after them: COM stays
    // up for the whole test body.
    const platform::TComApartment com_; // for the shortcut on Windows
    const ziptest::TempDir base_;
    const ziptest::TempDir share_;
    const ziptest::TempDir desktop_;
    TWindowlessView view_;
};

TEST_F(WindowlessFlow, InstallsFromAPackageInAnotherFolderAndLeavesItAsItWas) {
    const std::string bytes = ziptest::SmallInstallablePackage();
    const fs::path package = Share(bytes);
    TInstallationFlow flow(view_, Nowhere());
    flow.UseBaseFolder(PathOf(base_.Path()));
    // Placed before the run so that the extraction meets an existing file. Reading "MZ" afterwards
    // shows that the package's program replaced it.
    ziptest::WriteFile(Installed() / "SendaraWindows23_24.exe", "last year's program");

    EXPECT_EQ(flow.Install(FromShare(package)), TFlowOutcome::Done);
    EXPECT_EQ(ziptest::ReadFile(Installed() / "SendaraWindows23_24.exe"), "MZ");
    // The whole list is compared, so order counts and an extra step fails too. Download is absent
    // because the request names a package that is already on disk.
    EXPECT_EQ(view_.Steps,
              (std::vector<TFlowStep>{TFlowStep::CheckPackage, TFlowStep::Extract,
                                      TFlowStep::WriteMarker, TFlowStep::MakeShortcut}));
    EXPECT_TRUE(view_.Messages.empty());
    EXPECT_TRUE(view_.Errors.empty());
    EXPECT_TRUE(view_.Questions.empty()) << "an existing file is overwritten without asking";
    // An assertion and not an expectation: back() on an empty vector is undefined, so the test has
    // to stop here.
    ASSERT_FALSE(view_.Percents.empty());
    EXPECT_EQ(view_.Percents.back(), 100.0);
    // The actualiza entry is the marker that ItemLeftOut expects to be absent after a failed run.
    // Folders are listed with a closing slash.
    EXPECT_EQ(TreeBelow(Installed()),
              (std::set<std::string>{"SendaraWindows23_24.exe", "sendara23_24/",
                                     "sendara23_24/actualiza", "sendara23_24/datos.csv"}));
    EXPECT_EQ(ziptest::ReadFile(package), bytes) << "the share's package is kept as it was";
    EXPECT_EQ(TreeBelow(share_.Path()), std::set<std::string>{"sendara.zip"});
    EXPECT_EQ(TreeBelow(desktop_.Path()).size(), 1u) << "the shortcut";
}

// An item that the run would leave out fails the run: nothing half installed
// is reported as installed, and no marker or shortcut is made.
struct TLeftOutCase {
    // Package is a function, so the bytes are made when the test runs and not while the suite's
    // parameters are being set up.
    const char* Name;
    std::string (*Package)();
};

// gtest finds this through the namespace of TLeftOutCase, so the two must stay in the same one.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const TLeftOutCase& c, std::ostream* out) {
    *out << c.Name;
}

// The view answers false when asked for a password, so this package's item cannot be decrypted and
// is left out.
std::string Encrypted() {
    // Made by zip -P (tests/data/README.md): no password is given.
    return ziptest::ReadFile(std::string(SENDARA_TEST_DATA_DIR) + "/pkware-encrypted.zip");
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one WindowlessFlow already has.
class ItemLeftOut : public WindowlessFlow, public ::testing::WithParamInterface<TLeftOutCase> {};

TEST_P(ItemLeftOut, FailsTheRunWithoutMarkerOrShortcut) {
    const fs::path package = Share(GetParam().Package());
    TInstallationFlow flow(view_, Nowhere());
    flow.UseBaseFolder(PathOf(base_.Path()));
    // The marker's folder exists beforehand, so a missing marker cannot be explained by a missing
    // folder.
    fs::create_directories(Installed() / "sendara23_24");

    EXPECT_EQ(flow.Install(FromShare(package)), TFlowOutcome::PackageDamaged);
    // The view keeps password captions and failure texts in one list, so this check serves the
    // encrypted and the corrupt package alike.
    EXPECT_FALSE(view_.Questions.empty()) << "the question was asked, and answered";
    EXPECT_FALSE(fs::exists(Installed() / "sendara23_24" / "actualiza"));
    EXPECT_TRUE(TreeBelow(desktop_.Path()).empty());
    EXPECT_EQ(view_.Steps.back(), TFlowStep::Extract) << "nothing after the extraction";
}

// The generated name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores, so each case's Name must keep to those and be unique.
INSTANTIATE_TEST_SUITE_P(Packages, ItemLeftOut,
                         ::testing::Values(TLeftOutCase{"EncryptedItem", Encrypted},
                                           TLeftOutCase{"CorruptItem", ziptest::CorruptItemFirst}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The sign-in's outcomes, each with the message a window would show.
struct TSignInCase {
    // Requests is the number that reached the server. Zero means that the inputs were turned down
    // before the service was asked, so that row's Reply is never sent.
    const char* Name;
    TSignInInputs Inputs;
    TReply Reply;
    TFlowOutcome Outcome;
    std::vector<TFlowMessage> Messages;
    std::size_t Requests;
};

void PrintTo(const TSignInCase& c, std::ostream* out) {
    *out << c.Name;
}

// Must stay above SignInCases: globals of one file are initialised in order of definition, and the
// table copies this one.
const TSignInInputs Valid{"abc123"_ansi, "k3y9"_ansi, "Ana Ruiz"_ansi};

// InvalidIdentifiers appears with two outcomes. A reply of "no" gives SignInRefused after one
// request, while the five characters of "k3y9x" give Usage with no request; the four of "k3y9"
// pass. In the same way "Ana" alone is turned down and "Ana Ruiz" is accepted.
const TSignInCase SignInCases[] = {
    {"Accepted", Valid, TReply::Text("1001*01/09/2023*29*0*x*S*"), TFlowOutcome::Done, {}, 1},
    {"Refused",
     Valid,
     TReply::Text("no"),
     TFlowOutcome::SignInRefused,
     {TFlowMessage::InvalidIdentifiers},
     1},
    {"ShortName",
     {"abc123"_ansi, "k3y9"_ansi, "Ana"_ansi},
     TReply::Text("1*"),
     TFlowOutcome::Usage,
     {TFlowMessage::PersonName},
     0},
    {"PasswordOfFive",
     {"abc123"_ansi, "k3y9x"_ansi, "Ana Ruiz"_ansi},
     TReply::Text("1*"),
     TFlowOutcome::Usage,
     {TFlowMessage::InvalidIdentifiers},
     0},
    {"ServiceFails",
     Valid,
     TReply::Text("", 500),
     TFlowOutcome::Network,
     {TFlowMessage::ConnectionFailed},
     1},
};

class SignInStep : public ::testing::TestWithParam<TSignInCase> {};

TEST_P(SignInStep, ReturnsItsOutcomeWithTheMessageById) {
    const TSignInCase& c = GetParam();
    testhttp::TTestHttpServer server;
    server.Reply(c.Reply);
    TWindowlessView view;
    TInstallationFlow flow(view, {server.Url("sendara/"), server.Url()});
    EXPECT_EQ(flow.SignIn(c.Inputs), c.Outcome);
    EXPECT_EQ(view.Messages, c.Messages);
    EXPECT_EQ(server.RequestCount(), c.Requests);
    // This holds for the failing rows as well, so a stored identifier is no proof of a sign-in.
    // DownloadAllowed is what tells them apart: it must be true for the Accepted row alone.
    EXPECT_EQ(flow.State.Customer.Identifier, c.Inputs.Identifier) << "stored at once";
    EXPECT_EQ(DownloadAllowed(flow.State.Customer), c.Outcome == TFlowOutcome::Done);
}

INSTANTIATE_TEST_SUITE_P(Replies, SignInStep, ::testing::ValuesIn(SignInCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PackageStep, DownloadsIntoTheGivenFolderWithItsProgress) {
    const std::string bytes = ziptest::SmallInstallablePackage();
    testhttp::TTestHttpServer server;
    server.Reply(TReply::Text(bytes));
    const ziptest::TempDir folder;
    TWindowlessView view;
    TInstallationFlow flow(view, {server.Url("sendara/"), server.Url()});
    const fs::path package = folder.Path() / "sendara.zip";

    EXPECT_EQ(flow.DownloadPackage(PathOf(package)), TFlowOutcome::Done);
    EXPECT_EQ(ziptest::ReadFile(package), bytes);
    // The package is asked for at the root, which is the second URL of the pair, not below
    // sendara/. at(0) throws if no request arrived, where an index would be undefined.
    EXPECT_EQ(server.Requests().at(0).RequestLine, "GET /sendara.zip HTTP/1.1");
    // One begin, at least one progress count and one end. The number of progress calls is left
    // open, so only the first and last records are checked in detail.
    ASSERT_GE(view.Transfers.size(), 3u);
    EXPECT_EQ(view.Transfers.front().Event, 'B');
    EXPECT_EQ(view.Transfers.front().Value, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(view.Transfers.back().Event, 'E');
    EXPECT_EQ(view.Steps, std::vector<TFlowStep>{TFlowStep::Download});
}

TEST(PackageStep, AFailedDownloadIsANetworkOutcome) {
    const ziptest::TempDir folder;
    TWindowlessView view;
    TInstallationFlow flow(view, Nowhere());
    EXPECT_EQ(flow.DownloadPackage(PathOf(folder.Path() / "sendara.zip")), TFlowOutcome::Network);
    EXPECT_EQ(view.Messages, std::vector<TFlowMessage>{TFlowMessage::ConnectionFailed});
}

// A package that yields no item installs nothing: the run fails with the
// package's message, and nothing after the extraction takes place.
TEST_F(WindowlessFlow, APackageThatYieldsNoItemIsNotInstalled) {
    const fs::path package = Share(ziptest::ClaimingTwoToTheSixtyThreeItems());
    TInstallationFlow flow(view_, Nowhere());
    flow.UseBaseFolder(PathOf(base_.Path()));
    fs::create_directories(Installed() / "sendara23_24");
    TInstallRequest request = FromShare(package);
    // With the flag off, the strict rule that ItemLeftOut tests is not what fails this run:
    // PackageDamaged must come from the package having yielded nothing.
    request.EveryItem = false; // as the window runs it

    EXPECT_EQ(flow.Install(request), TFlowOutcome::PackageDamaged);
    EXPECT_EQ(view_.Messages, std::vector<TFlowMessage>{TFlowMessage::PackageProblem});
    EXPECT_TRUE(view_.Errors.empty());
    EXPECT_FALSE(fs::exists(Installed() / "sendara23_24" / "actualiza"));
    EXPECT_TRUE(TreeBelow(desktop_.Path()).empty());
    EXPECT_EQ(view_.Steps.back(), TFlowStep::Extract);
}

// ---- One run per folder ---------------------------------------------------

using TLockState = platform::TFolderLock::TState;

// What a resuming run leaves in the folder: a part of the package and its note.
void LeaveAPartAndItsNote(const fs::path& folder) {
    // AnotherProcess compares both files with these same contents after the refused attempt, so a
    // change here has to be made there too.
    ziptest::WriteFile(folder / "sendara.zip", std::string(40'000, 'p'));
    ziptest::WriteFile(folder / "sendara.zip.resume", "\"v1\"\n");
}

TEST(OneRunPerFolder, ASecondFlowOnTheFolderIsToldAndTheFirstOneLetsGoAtItsEnd) {
    const ziptest::TempDir folder;
    TWindowlessView first;
    TWindowlessView second;
    TInstallationFlow one(first);
    TInstallationFlow other(second);
    {
        // The lock lasts as long as this object, and the braces end it before the checks below
        // them.
        const platform::TFolderLock held = one.HoldFolder(PathOf(folder.Path()));
        ASSERT_EQ(held.State(), TLockState::Held);
        // The returned lock is a temporary that is gone at the end of the statement; only its
        // state is looked at.
        EXPECT_EQ(other.HoldFolder(PathOf(folder.Path())).State(), TLockState::HeldElsewhere);
        EXPECT_EQ(second.Messages, std::vector<TFlowMessage>{TFlowMessage::AnotherRunning});
        EXPECT_TRUE(first.Messages.empty());
    }
    EXPECT_TRUE(TreeBelow(folder.Path()).empty()) << "the lock file goes with the lock";
    // The same flow that was refused now gets the folder, so an earlier refusal does not stick.
    EXPECT_EQ(other.HoldFolder(PathOf(folder.Path())).State(), TLockState::Held);
}

// Two reasons for not getting the lock are kept apart: HeldElsewhere comes with the AnotherRunning
// message, Unavailable with none.
TEST(OneRunPerFolder, AFolderWhereNoLockCanBeMadeIsNotHeldAndNothingIsSaid) {
    const ziptest::TempDir base;
    TWindowlessView view;
    TInstallationFlow flow(view);
    EXPECT_EQ(flow.HoldFolder(PathOf(base.Path() / "missing")).State(), TLockState::Unavailable);
    EXPECT_TRUE(view.Messages.empty());
}

// Another process holds the folder, as a second copy of the program would;
// it lets go as it ends, or dies holding it, and the system lets go.
class AnotherProcess : public ::testing::TestWithParam<TFolderLockHolder::TEnd> {};

TEST_P(AnotherProcess, HoldsTheFolderUntilItEnds) {
    const ziptest::TempDir folder;
    LeaveAPartAndItsNote(folder.Path());
    // Taken before the other process starts, so the later comparison covers both the holder and
    // the refused flow.
    const auto before = fs::last_write_time(folder.Path() / "sendara.zip");
    TFolderLockHolder other(folder.Path(), GetParam());
    // If the holder never got the lock, the checks below would prove nothing, so the test stops.
    ASSERT_TRUE(other.Holding());

    TWindowlessView view;
    TInstallationFlow flow(view);
    EXPECT_EQ(flow.HoldFolder(PathOf(folder.Path())).State(), TLockState::HeldElsewhere);
    EXPECT_EQ(view.Messages, std::vector<TFlowMessage>{TFlowMessage::AnotherRunning});
    EXPECT_EQ(ziptest::ReadFile(folder.Path() / "sendara.zip"), std::string(40'000, 'p'));
    EXPECT_EQ(ziptest::ReadFile(folder.Path() / "sendara.zip.resume"), "\"v1\"\n");
    // Catches a rewrite with the same bytes, which the content checks above would miss.
    EXPECT_EQ(fs::last_write_time(folder.Path() / "sendara.zip"), before);

    // The holder exits with 0 for either ending, so one expectation fits both. The folder can be
    // held again only once that process has gone.
    EXPECT_EQ(other.End(), 0);
    EXPECT_EQ(flow.HoldFolder(PathOf(folder.Path())).State(), TLockState::Held);
}

INSTANTIATE_TEST_SUITE_P(Ends, AnotherProcess,
                         ::testing::Values(TFolderLockHolder::TEnd::LetGo,
                                           TFolderLockHolder::TEnd::Die),
                         [](const auto& info) {
                             return info.param == TFolderLockHolder::TEnd::Die ? "Dies" : "LetsGo";
                         });

} // namespace
