// How the installation ends when the service or the disk lets it down, and
// when the window is closed while it runs. A scriptable server on loopback
// plays the download service.
#include "app/InstallationTexts.h"
#include "app/MessageBoxes.h"
#include "app/qt/Program.h"
#include "app/qt/QStringAnsi.h"
#include "service/ServiceMessages.h"
#include "tests/common/ScopedHomeLinux.h"
#include "tests/common/TestHttpServer.h"
#include "tests/common/TestPackages.h"
#include "tests/e2e/support/DemoSchool.h"
#include "tests/e2e/support/InstalledFiles.h"
#include "tests/e2e/support/RunWatcher.h"
#include "tools/demo-service/DemoPackage.h"
#include "tools/demo-service/SignInReply.h"
#include "tools/demo-service/ZipWriter.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace fs = std::filesystem;
using testhttp::TReply;

namespace {

std::string SmallPackage(bool withProductFolder, std::vector<demo::TZipEntry> more = {}) {
    std::vector<demo::TZipEntry> entries{
        {"SendaraWindows23_24.exe", std::string(5000, 'x')},
        {"Ayuda/LEEME.txt", "Programa Sendara\r\n"},
        {"SendaraCore.dll", std::string(3000, 'd')},
    };
    if (withProductFolder) {
        entries.push_back({"sendara23_24/datos.csv", "1;2;3\r\n"});
    }
    entries.insert(entries.end(), more.begin(), more.end());
    return demo::WriteZip(entries);
}

// A limit on the size of every file this process writes, as a full disk
// meets a writer: a write past it fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, previous_.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

std::string PathOf(const testhttp::TRecordedRequest& request) {
    const std::string& line = request.RequestLine; // "GET <target> HTTP/1.1"
    const std::size_t start = line.find(' ') + 1;
    const std::string target = line.substr(start, line.rfind(' ') - start);
    return target.substr(0, target.find('?'));
}

// The window against the scripted service, in a fresh home folder, with every
// message recorded instead of shown.
class InstallationEnds : public ::testing::Test {
protected:
    InstallationEnds() {
        // A broken package download is tried again at once, not after seconds.
        program_.Flow.HTTP.ResumeWaits = {
            std::chrono::milliseconds(1), std::chrono::milliseconds(1),
            std::chrono::milliseconds(1), std::chrono::milliseconds(1),
            std::chrono::milliseconds(1)};
        form_.show();
        server_.OnRequest([this](const testhttp::TRecordedRequest& request) {
            const std::string path = PathOf(request);
            if (path == "/sendara/ficha2.php") {
                return TReply::Text(demo::SignInReply(DemoSchool()));
            }
            if (path == "/sendara.zip") {
                return package_;
            }
            if (path == "/sendara/facturaDel.php") {
                return invoice_;
            }
            return TReply::Text("", 404);
        });
    }

    void SignInAndRun() { SignInAsDemoSchoolAndRun(form_); }

    std::vector<QString> Shown() const {
        std::vector<QString> texts;
        for (const TShownMessage& message : shown_) {
            texts.push_back(QString::fromStdString(message.Text));
        }
        return texts;
    }
    static std::vector<QString> Only(TAnsiStringView ansi) { return {AnsiToQString(ansi)}; }

    bool Requested(const std::string& path) const {
        for (const auto& request : server_.Requests()) {
            if (PathOf(request) == path) {
                return true;
            }
        }
        return false;
    }
    bool OnFinishedScreen() const {
        return form_.isVisible() && form_.LabelNota2->isVisible() && form_.ImageFin->isVisible();
    }
    fs::path Installed(const std::string& relative) const { return installFolder_ / relative; }

    // An installation cut short by a full disk: its message, and nothing of
    // what follows a complete extraction.
    void ExpectStoppedByAFullDisk() const {
        EXPECT_EQ(Shown(), Only(texts::DiskFull));
        EXPECT_TRUE(form_.isVisible()) << "the program stays open";
        EXPECT_FALSE(Requested("/sendara/facturaDel.php")) << "no invoice request";
        EXPECT_FALSE(fs::exists(Installed("Factura23_24.pdf")));
        EXPECT_FALSE(fs::exists(home_.Desktop() / "SendaraWindows23_24.desktop")) << "no shortcut";
        EXPECT_FALSE(OnFinishedScreen());
    }

    const ScopedHome home_;
    const fs::path installFolder_ = home_.Documents() / "ProgramaSendara23_24";
    testhttp::TTestHttpServer server_;
    TReply package_ = TReply::Text(SmallPackage(true));
    TReply invoice_ = TReply::Text("%PDF-1.4\n% invoice\n");
    std::vector<TShownMessage> shown_;
    const ScopedMessageHandler answer_{[this](const TShownMessage& m) { shown_.push_back(m); }};
    TProgram program_{{}, {server_.Url("sendara/"), server_.Url()}};
    TForm1& form_ = program_.Form;
};

TEST_F(InstallationEnds, APackageAnswered404EndsTheProgramWithTheConnectionMessage) {
    std::ofstream(Installed("sendara.zip")) << "an older package";
    package_ = TReply::Text("Not Found", 404);
    SignInAndRun();
    EXPECT_EQ(Shown(), Only(ConnectionFailedMessage));
    EXPECT_FALSE(form_.isVisible()) << "the program ends";
    EXPECT_EQ(ReadFileBytes(Installed("sendara.zip")), "") << "created anew, left empty";
    EXPECT_FALSE(Requested("/sendara/facturaDel.php"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

// The body ends before its announced length: a failed download, not a
// shorter package.
TEST_F(InstallationEnds, ATruncatedPackageEndsTheProgramWithTheConnectionMessage) {
    package_.CutAfter = package_.Body.size() / 2;
    package_.Ending = testhttp::TEnding::Close;
    SignInAndRun();
    EXPECT_EQ(Shown(), Only(ConnectionFailedMessage));
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(fs::exists(Installed("SendaraWindows23_24.exe"))) << "nothing extracted";
}

TEST_F(InstallationEnds, AnEmptyPackageStopsTheRunWithThePackageMessage) {
    package_ = TReply::Text("");
    SignInAndRun();
    EXPECT_EQ(Shown(), Only(texts::PackageProblem));
    EXPECT_TRUE(form_.isVisible()) << "the program stays open";
    EXPECT_FALSE(program_.Flow.Archiver.ArchiveOpen) << "no archive opened";
    EXPECT_FALSE(form_.LabelNota2->isVisible()) << "still the working screen";
    EXPECT_FALSE(Requested("/sendara/facturaDel.php"));
}

// The end record claims 2^63 entries, which the component reads as 0 (the
// low 32 bits): the package yields no item, so nothing is installed, and the
// run stops with the package message instead of reporting success.
TEST_F(InstallationEnds, APackageThatYieldsNoItemStopsTheRunWithThePackageMessage) {
    package_ = TReply::Text(ziptest::ClaimingTwoToTheSixtyThreeItems());
    fs::create_directories(Installed("sendara23_24"));
    SignInAndRun();
    EXPECT_EQ(Shown(), Only(texts::PackageProblem));
    EXPECT_TRUE(form_.isVisible()) << "the program stays open";
    EXPECT_FALSE(OnFinishedScreen());
    EXPECT_FALSE(fs::exists(Installed("sendara23_24/actualiza"))) << "no marker";
    EXPECT_FALSE(Requested("/sendara/facturaDel.php")) << "no invoice request";
    EXPECT_FALSE(fs::exists(home_.Desktop() / "SendaraWindows23_24.desktop")) << "no shortcut";
}

// Not an archive, but not empty either: it passes the package checks and the
// archive component's error ends the run in the error box.
TEST_F(InstallationEnds, APackageThatIsNoArchiveEndsTheRunInTheErrorBox) {
    package_ = TReply::Text("<html><body>Servicio en mantenimiento</body></html>");
    SignInAndRun();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Kind, TMessageKind::Error);
    EXPECT_NE(shown_[0].Text.find("Native error"), std::string::npos) << shown_[0].Text;
    EXPECT_TRUE(form_.isVisible()) << "the program stays open";
    EXPECT_FALSE(form_.LabelNota2->isVisible()) << "still the working screen";
    EXPECT_TRUE(fs::exists(Installed("sendara.zip"))) << "the package is not deleted";
    EXPECT_FALSE(Requested("/sendara/facturaDel.php"));
}

TEST_F(InstallationEnds, APackageWithoutTheProductFolderWritesNoMarkerAndGoesOn) {
    package_ = TReply::Text(SmallPackage(false));
    SignInAndRun();
    EXPECT_EQ(Shown(), Only(texts::InvoiceSaved));
    EXPECT_EQ(TreeBelow(installFolder_),
              (std::set<std::string>{"Ayuda/", "Ayuda/LEEME.txt", "SendaraWindows23_24.exe",
                                     "Factura23_24.pdf"}));
    EXPECT_TRUE(OnFinishedScreen());
    EXPECT_TRUE(fs::exists(home_.Desktop() / "SendaraWindows23_24.desktop"));
}

// The last item, far larger than the room left, cannot be written whole; the
// package itself (zeros compress well) still fits.
TEST_F(InstallationEnds, AFullDiskDuringTheExtractionStopsTheRunWithItsMessage) {
    package_ =
        TReply::Text(SmallPackage(true, {{"sendara23_24/grande.dat", std::string(1 << 20, '\0')}}));
    {
        const FileSizeLimit full(256 * 1024);
        SignInAndRun();
    }
    ExpectStoppedByAFullDisk();
    EXPECT_EQ(ReadFileBytes(Installed("sendara23_24/datos.csv")), "1;2;3\r\n")
        << "extracted before";
    EXPECT_FALSE(fs::exists(Installed("sendara23_24/grande.dat"))) << "the cut item is deleted";
    EXPECT_FALSE(fs::exists(Installed("sendara23_24/actualiza"))) << "no marker";
}

// The marker's path leads to /dev/full, which answers a write as a full disk
// does (ENOSPC).
TEST_F(InstallationEnds, AFullDiskWhileTheMarkerIsWrittenStopsTheRunWithItsMessage) {
    fs::create_directories(Installed("sendara23_24"));
    fs::create_symlink("/dev/full", Installed("sendara23_24/actualiza"));
    SignInAndRun();
    ExpectStoppedByAFullDisk();
    EXPECT_EQ(ReadFileBytes(Installed("SendaraWindows23_24.exe")), std::string(5000, 'x'));
}

TEST_F(InstallationEnds, AnInvoiceAnswered500IsReportedAndTheRunGoesOn) {
    std::ofstream(Installed("Factura23_24.pdf")) << "last year's invoice";
    invoice_ = TReply::Text("Internal Server Error", 500);
    SignInAndRun();
    EXPECT_EQ(Shown(), Only(texts::InvoiceFailed));
    EXPECT_EQ(ReadFileBytes(Installed("Factura23_24.pdf")), "") << "created anew, left empty";
    EXPECT_EQ(ReadFileBytes(Installed("sendara23_24/actualiza")), "\r\n");
    EXPECT_TRUE(fs::exists(home_.Desktop() / "SendaraWindows23_24.desktop"));
    EXPECT_TRUE(OnFinishedScreen());
}

TEST_F(InstallationEnds, ADesktopThatCannotBeWrittenStillEndsOnTheFinishedScreen) {
    fs::remove_all(home_.Desktop());
    std::ofstream(home_.Desktop()) << "a file where the Desktop folder should be";
    SignInAndRun();
    EXPECT_EQ(Shown(), Only(texts::InvoiceSaved)) << "no message about the shortcut";
    EXPECT_TRUE(OnFinishedScreen());
    EXPECT_EQ(ReadFileBytes(Installed("SendaraWindows23_24.exe")), std::string(5000, 'x'));
}

// Closing the window mid-download aborts the request: the click returns (a
// request that stalls for ever would otherwise hold the test until its time
// limit), nothing further runs and no message appears.
TEST_F(InstallationEnds, ClosingTheWindowMidDownloadEndsTheProgram) {
    package_.Body = std::string(400'000, 'z');
    package_.CutAfter = 100'000;
    package_.Ending = testhttp::TEnding::KeepOpen; // the rest never comes
    bool closed = false;
    const RunWatcher watcher([&] {
        if (!closed && form_.lblSize->text().endsWith(" KB.") && form_.ProgressBar1->value() > 0) {
            closed = true;
            QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
        }
    });
    SignInAndRun();
    ASSERT_TRUE(closed);
    EXPECT_EQ(Shown(), std::vector<QString>{});
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(Requested("/sendara/facturaDel.php"));
    EXPECT_LE(fs::file_size(Installed("sendara.zip")), 100'000u) << "left as it was";
}

// The close comes from within a move of the bar, which sees every position:
// the demo package's first item spans two of the reader's chunks, so the
// extraction always gives one between 0 and 100, however fast it runs.
TEST_F(InstallationEnds, ClosingTheWindowMidExtractionEndsTheProgram) {
    package_ = TReply::Text(demo::BuildDemoPackage(demo::DemoPackageItems()));
    bool closed = false;
    const BarWatcher watcher(*form_.ProgressBar1, [&] {
        const int percent = form_.ProgressBar1->value();
        if (!closed && fs::exists(Installed("sendara.zip")) && form_.lblSize->text() == "..." &&
            percent > 0 && percent < 100) {
            closed = true;
            QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
        }
    });
    SignInAndRun();
    ASSERT_TRUE(closed);
    EXPECT_EQ(Shown(), std::vector<QString>{});
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(Requested("/sendara/facturaDel.php")) << "the run stopped";
    EXPECT_FALSE(fs::exists(Installed("sendara23_24/actualiza")));
    EXPECT_FALSE(fs::exists(home_.Desktop() / "SendaraWindows23_24.desktop"));
}

} // namespace
