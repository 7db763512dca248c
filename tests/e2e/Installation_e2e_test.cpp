// The whole installation on the real window, against the real demo download
// service started as a separate program: every screen from the welcome note
// to the finished screen, then what the run left on disk.
#include "app/InstallationTexts.h"
#include "app/MessageBoxes.h"
#include "app/qt/Program.h"
#include "app/qt/QStringAnsi.h"
#include "tests/common/ScopedHomeLinux.h"
#include "tests/e2e/support/DemoSchool.h"
#include "tests/e2e/support/DemoServiceProcess.h"
#include "tests/e2e/support/InstalledFiles.h"
#include "tests/e2e/support/RunWatcher.h"
#include "tests/e2e/support/Screens.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The moments of the run worth a picture, told apart by what is on disk and
// on the window (a fresh home folder has neither package nor product folder).
struct TRunMoments {
    fs::path InstallFolder;
    TForm1* Form;

    bool PackageExists() const { return fs::exists(InstallFolder / "sendara.zip"); }
    bool Extracted() const { return fs::exists(InstallFolder / "sendara23_24"); }
    bool Downloading() const {
        const QProgressBar* bar = Form->ProgressBar1;
        return PackageExists() && !Extracted() && Form->lblSize->text().endsWith(" KB.") &&
               bar->value() > 0 && bar->value() < bar->maximum();
    }
    bool Extracting() const {
        const int percent = Form->ProgressBar1->value();
        return PackageExists() && Form->lblSize->text() == "..." && percent > 0 && percent < 100;
    }
};

std::string ExpectedDesktopEntry(const fs::path& installFolder) {
    const std::string folder = installFolder.string() + "/";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=SendaraWindows23_24\n"
           "Exec=\"" +
           folder +
           "SendaraWindows23_24.exe\"\n"
           "Path=" +
           folder +
           "\n"
           "Terminal=false\n";
}

TEST(Installation, RunsThroughEveryScreenAgainstTheDemoService) {
    // Slowed so that the download spans many progress events, as on a real line.
    const DemoServiceProcess service({"--rate", "2048"});
    const ScopedHome home;
    const fs::path installFolder = home.Documents() / "ProgramaSendara23_24";

    TProgram program({}, {service.ServiceBaseUrl(), service.PackageBaseUrl()});
    TForm1& form = program.Form;
    form.show();
    std::vector<TShownMessage> shown;
    const ScopedMessageHandler answer([&](const TShownMessage& message) {
        shown.push_back(message);
        SaveScreen(form, QString("e2e-05-invoice-%1").arg(shown.size()));
        SaveMessageBox(message, QString("e2e-05-invoice-message-%1").arg(shown.size()));
    });
    SaveScreen(form, "e2e-01-welcome");

    QTest::mouseClick(form.ButComprar, Qt::LeftButton);
    ASSERT_TRUE(form.PanelControl->isVisible());
    QTest::keyClicks(form.id, QString::fromStdString(DemoSchool().Identifier));
    QTest::keyClicks(form.con, QString::fromStdString(DemoSchool().Password));
    // QTest::keyClicks takes ASCII only; each accented letter goes as its own key event.
    for (const QChar letter : QString::fromUtf8("José Muñoz García")) {
        QTest::sendKeyEvent(QTest::Click, form.EditPersona, Qt::Key_unknown, QString(letter),
                            Qt::NoModifier);
    }
    SaveScreen(form, "e2e-02-sign-in");

    const TRunMoments moments{installFolder, &form};
    bool sawDownload = false;
    bool sawExtraction = false;
    bool hourglass = false;
    // Looked at from within each move of the bar, so that the extraction's
    // positions are seen however the window's thread gathers them.
    const BarWatcher watcher(*form.ProgressBar1, [&] {
        if (!sawDownload && moments.Downloading()) {
            sawDownload = true;
            const QCursor* cursor = QApplication::overrideCursor();
            hourglass = cursor && cursor->shape() == Qt::WaitCursor;
            SaveScreen(form, "e2e-03-working-download");
        }
        if (!sawExtraction && moments.Extracting()) {
            sawExtraction = true;
            SaveScreen(form, "e2e-04-working-extraction");
        }
    });
    QTest::mouseClick(form.BotControl, Qt::LeftButton);
    SaveScreen(form, "e2e-06-finished");

    EXPECT_TRUE(sawDownload) << "the window was seen mid-download";
    EXPECT_TRUE(sawExtraction) << "the window was seen mid-extraction";
    EXPECT_TRUE(hourglass) << "the hourglass while the package arrives";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and the default cursor after";
    ASSERT_EQ(shown.size(), 1u) << "only the invoice's message";
    EXPECT_EQ(shown[0].Kind, TMessageKind::Message);
    EXPECT_EQ(QString::fromStdString(shown[0].Text), AnsiToQString(texts::InvoiceSaved));

    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.LabelNota2->isVisible()) << "the finished screen";
    EXPECT_TRUE(form.ImageFin->isVisible());
    EXPECT_FALSE(form.ProgressBar1->isVisible());
    EXPECT_TRUE(form.LabelNota->font().bold());

    ExpectInstalledDemoPackage(installFolder);
    const std::string invoice = PdfText(installFolder / "Factura23_24.pdf");
    EXPECT_NE(invoice.find(DemoSchool().Name), std::string::npos) << invoice;
    EXPECT_NE(invoice.find(DemoSchool().InvoiceNumber), std::string::npos) << invoice;

    const fs::path entry = home.Desktop() / "SendaraWindows23_24.desktop";
    EXPECT_EQ(ReadFileBytes(entry), ExpectedDesktopEntry(installFolder));
    struct stat info {};
    ASSERT_EQ(::stat(entry.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u) << "the entry may be started";
}

} // namespace
