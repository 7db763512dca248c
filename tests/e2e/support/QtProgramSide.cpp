// What the Qt window's end-to-end test program gives the shared scenarios:
// the demo service as a child process for each test, a home folder of the
// test's own whose user-dirs.dirs names the user's folders, the desktop
// entry and the invoice's text as pdftotext reads it.
#include "tests/e2e/scenarios/support/ProgramUnderTest.h"

#include "tests/common/ScopedHomeLinux.h"
#include "tests/e2e/support/DemoSchool.h"
#include "tests/e2e/support/DemoServiceProcess.h"
#include "tests/e2e/support/InstalledFiles.h"
#include "tools/demo-service/DemoPackage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class TQtDemoService final : public IDemoService {
public:
    explicit TQtDemoService(const QStringList& arguments) : process_(arguments) {}

    std::uint16_t Port() const override { return process_.Port(); }
    TServiceUrls Urls() const override {
        return {process_.ServiceBaseUrl(), process_.PackageBaseUrl()};
    }
    TAnsiString Identifier() const override { return TAnsiString(DemoSchool().Identifier); }
    TAnsiString Password() const override { return TAnsiString(DemoSchool().Password); }
    // The service builds the same package at its start.
    const std::string& Package() const override {
        static const std::string package = demo::BuildDemoPackage(demo::DemoPackageItems());
        return package;
    }
    void ExpectInstalled(const fs::path& installFolder) const override {
        ExpectInstalledDemoPackage(installFolder);
    }

private:
    DemoServiceProcess process_;
};

// The program finds the folders as a desktop tells it, through the home's
// user-dirs.dirs.
class TQtUserFolders final : public IUserFolders {
public:
    TQtUserFolders() = default;
    explicit TQtUserFolders(const TUserNames& names)
        : home_(names.User, names.Documents, names.Desktop) {}

    fs::path Documents() const override { return home_.Documents(); }
    fs::path Desktop() const override { return home_.Desktop(); }
    TStartFolders Start() const override { return {}; }

private:
    const ScopedHome home_;
};

} // namespace

std::unique_ptr<IDemoService> StartDemoService(TServiceSpeed speed) {
    return std::make_unique<TQtDemoService>(
        speed == TServiceSpeed::Slowed ? QStringList{"--rate", "2048"} : QStringList{});
}

std::unique_ptr<IUserFolders> FreshUser() {
    return std::make_unique<TQtUserFolders>();
}

std::unique_ptr<IUserFolders> FreshUser(const TUserNames& names) {
    return std::make_unique<TQtUserFolders>(names);
}

// A desktop entry that starts the installed program in its folder.
void ExpectShortcutToTheProgram(const IUserFolders& folders) {
    const std::string folder = folders.InstallFolder().string() + "/";
    const fs::path entry = folders.Desktop() / "SendaraWindows23_24.desktop";
    EXPECT_EQ(ReadFileBytes(entry), "[Desktop Entry]\n"
                                    "Type=Application\n"
                                    "Name=SendaraWindows23_24\n"
                                    "Exec=\"" +
                                        folder +
                                        "SendaraWindows23_24.exe\"\n"
                                        "Path=" +
                                        folder +
                                        "\n"
                                        "Terminal=false\n");
    struct stat info {};
    ASSERT_EQ(::stat(entry.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u) << "the entry may be started";
}

void ExpectInvoiceReads(const fs::path& pdf) {
    const std::string invoice = PdfText(pdf);
    EXPECT_NE(invoice.find(DemoSchool().Name), std::string::npos) << invoice;
    EXPECT_NE(invoice.find(DemoSchool().InvoiceNumber), std::string::npos) << invoice;
}
