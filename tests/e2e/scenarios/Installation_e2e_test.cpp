// The whole installation on the real window, against the real demo download
// service: every screen from the welcome note to the finished screen, signed
// in by a user whose folders the program asks the system for, their names in
// one script each, then what the run left on disk.
#include "app/InstallationTexts.h"
#include "app/MessageBoxes.h"
#include "app/WindowTexts.h"
#include "platform/CodePages.h"
#include "tests/common/ZipWriter.h"
#include "tests/e2e/scenarios/support/ProgramUnderTest.h"
#include "tests/e2e/scenarios/support/WindowDriver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How "Bajar Ficheros" is pressed once the inputs are typed.
enum class TPress { TheButton, EnterInTheNameEdit };

struct TUserCase {
    // It also ends the name of the generated test, so it must be unique and hold only ASCII
    // letters, digits or underscores.
    const char* Name;
    TUserNames Names;
    TPress Press;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TUserCase; without it a failure would print the row's raw bytes.
void PrintTo(const TUserCase& row, std::ostream* out) {
    *out << row.Name;
}

// The moments of the run worth noting, told apart by what is on disk and on
// the window (fresh folders hold neither package nor product folder).
struct TRunMoments {
    fs::path InstallFolder;
    // Held by reference, so the window driver must outlive this object.
    const IWindowDriver& Window;

    bool PackageExists() const { return fs::exists(InstallFolder / "sendara.zip"); }
    bool Extracted() const { return fs::exists(InstallFolder / "sendara23_24"); }
    // The package file stays on disk during extraction too, so the " KB." caption is what marks
    // the download. Both ends of the bar are excluded: position 0 or the maximum does not count as
    // mid-download.
    bool Downloading() const {
        const TBarState bar = Window.Bar();
        return PackageExists() && !Extracted() &&
               Window.Caption(TControl::lblSize).Bytes().ends_with(" KB.") && bar.Position > 0 &&
               bar.Position < bar.Maximum;
    }
    // Extracted() is not asked, since the product folder may or may not exist at this point; the
    // "..." caption decides. A bar at 40 counts, one at 0 or 100 does not.
    bool Extracting() const {
        const TBarState bar = Window.Bar();
        return PackageExists() && Window.Caption(TControl::lblSize) == "..."_ansi &&
               bar.Position > 0 && bar.Position < 100;
    }
};

class Installation : public ::testing::TestWithParam<TUserCase> {};

TEST_P(Installation, RunsThroughEveryScreenAgainstTheDemoService) {
    // Slowed, because the mid-download check below needs the bar to be seen between its ends.
    const std::unique_ptr<IDemoService> service = StartDemoService(TServiceSpeed::Slowed);
    if (!service) {
        GTEST_SKIP() << NoDemoService;
    }
    const std::unique_ptr<IUserFolders> folders = FreshUser(GetParam().Names);
    // The program asks the system for the user's folders.
    const std::unique_ptr<IWindowDriver> window = StartProgram(folders->Start(), service->Urls());
    std::vector<TShownMessage> shown;
    // The handler uses the window and the list by reference, so both are declared before it and
    // outlive it. The message is added before the count is taken, which makes the first
    // screenshot's suffix "-1".
    const ScopedMessageHandler answer([&](const TShownMessage& message) {
        shown.push_back(message);
        const std::string number = std::to_string(shown.size());
        window->SaveScreen("e2e-05-invoice-" + number);
        window->SaveMessageBox(message, "e2e-05-invoice-message-" + number);
    });

    window->Show();
    EXPECT_TRUE(window->Visible(TControl::ButComprar)) << "the welcome screen";
    EXPECT_TRUE(window->ShowsCaption(TControl::LabelNota, texts::Welcome))
        << codepages::AnsiToUtf8(window->Caption(TControl::LabelNota));
    window->SaveScreen("e2e-01-welcome");

    window->Click(TControl::ButComprar);
    // Fatal, as typing into controls that are not on screen would make the later failures
    // meaningless.
    ASSERT_TRUE(window->Visible(TControl::PanelControl)) << "the sign-in screen";
    EXPECT_TRUE(window->Focused(TControl::id));
    window->Type(TControl::id, service->Identifier());
    window->Type(TControl::con, service->Password());
    // The bytes are Windows-1252. The literal is split after \xED because a hex escape takes every
    // hex digit that follows, so the "a" would otherwise become part of it.
    window->Type(TControl::EditPersona, "Jos\xE9 Mu\xF1oz Garc\xED"
                                        "a"_ansi);
    window->SaveScreen("e2e-02-sign-in");
    // Appending "" gives the path a trailing separator, which the flow's folder text carries. The
    // comparison is in UTF-16, so Cyrillic and Chinese names are compared without loss.
    EXPECT_EQ(window->Flow().State.InstallFolder, (folders->InstallFolder() / "").u16string())
        << "the system's folder";

    const fs::path installFolder = folders->InstallFolder();
    const TRunMoments moments{installFolder, *window};
    bool sawDownload = false;
    bool sawExtraction = false;
    bool hourglass = false;
    // Set up before the press, since the whole run takes place inside the click or the Enter
    // below. The handle is kept in a variable so that it lasts through the run.
    const std::unique_ptr<IWindowWatch> watch = window->Watch([&] {
        // The flag is tested first, so the checks and the screenshot are made once, at the first
        // matching look.
        if (!sawDownload && moments.Downloading()) {
            sawDownload = true;
            hourglass = window->Cursor() == TCursor::Hourglass;
            EXPECT_EQ(window->Caption(TControl::LabelNota), texts::Downloading);
            EXPECT_FALSE(window->Visible(TControl::PanelControl));
            window->SaveScreen("e2e-03-working-download");
        }
        if (!sawExtraction && moments.Extracting()) {
            sawExtraction = true;
            window->SaveScreen("e2e-04-working-extraction");
        }
    });
    if (GetParam().Press == TPress::TheButton) {
        window->Click(TControl::BotControl);
    } else {
        // Enter in the name edit has to start the same run as the button; the checks after it are
        // shared.
        window->PressEnter(TControl::EditPersona);
    }
    // Saved ahead of the checks, so the picture exists even when a fatal one stops the test.
    window->SaveScreen("e2e-06-finished");

    EXPECT_TRUE(sawDownload) << "the window was seen mid-download";
    EXPECT_TRUE(sawExtraction) << "the window was seen mid-extraction";
    EXPECT_TRUE(hourglass) << "the hourglass while the package arrives";
    EXPECT_EQ(window->Cursor(), TCursor::Default) << "and the default cursor after";
    // Fatal, because shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u) << "only the invoice's message";
    EXPECT_EQ(shown[0].Kind, TMessageKind::Message);
    // The message carries UTF-8 while the program's texts are ANSI, so the expected text is
    // converted.
    EXPECT_EQ(shown[0].Text, codepages::AnsiToUtf8(texts::InvoiceSaved));

    EXPECT_TRUE(window->Visible(TControl::Form1));
    EXPECT_TRUE(window->Visible(TControl::LabelNota2)) << "the finished screen";
    EXPECT_TRUE(window->Visible(TControl::ImageFin));
    EXPECT_FALSE(window->Visible(TControl::ProgressBar1));
    EXPECT_TRUE(window->Bold(TControl::LabelNota));

    service->ExpectInstalled(installFolder);
    const fs::path pdf = installFolder / "Factura23_24.pdf";
    const std::string invoice = ziptest::ReadFile(pdf);
    EXPECT_TRUE(invoice.starts_with("%PDF-")) << invoice.substr(0, 64);
    const std::string& number = window->Flow().State.Customer.InvoiceNumber.Bytes();
    // Fatal, since with an empty number the search below would look for just "Factura " and could
    // match any invoice.
    ASSERT_FALSE(number.empty()) << "the sign-in filled the record";
    EXPECT_NE(invoice.find("Factura " + number), std::string::npos) << "the school's invoice";
    ExpectInvoiceReads(pdf);
    ExpectShortcutToTheProgram(*folders);
}

// Spanish letters fit Windows-1252; Cyrillic and Chinese fit no code page the
// program's texts use.
constexpr TUserCase UserCases[] = {
    {"Spanish",
     {u"Jos\u00E9 Mu\u00F1oz", u"Documentos de Bego\u00F1a", u"Escritorio"},
     TPress::EnterInTheNameEdit},
    {"Cyrillic",
     {u"\u041E\u043B\u044C\u0433\u0430", u"\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B",
      u"\u0420\u0430\u0431\u043E\u0447\u0438\u0439 \u0441\u0442\u043E\u043B"},
     TPress::TheButton},
    {"Chinese", {u"\u5F20\u4F1F", u"\u6587\u6863", u"\u684C\u9762"}, TPress::EnterInTheNameEdit},
};

// The lambda names the tests by row, for example
// Users/Installation.RunsThroughEveryScreenAgainstTheDemoService/Spanish.
INSTANTIATE_TEST_SUITE_P(Users, Installation, ::testing::ValuesIn(UserCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
