// The window's, the flow's and the service's texts are Windows-1252 values: a
// UTF-8 std::string reaches no caption, box or sign-in in their place, and
// every text comes back unchanged through the code pages, as before.
#include "app/FlowMessages.h"
#include "app/InstallationTexts.h"
#include "app/InstallationView.h"
#include "app/WindowTexts.h"
#include "platform/CodePages.h"
#include "service/ServiceMessages.h"
#include "service/SignIn.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using Utf8 = const std::string&;

// These checks run at compile time: an overload or conversion that let UTF-8 in would stop the
// build. This positive one shows that the call form is right, so the next fails on its argument
// type alone.
static_assert(std::is_invocable_v<decltype(&IInstallationView::SetCaption), IInstallationView&,
                                  TControl, TAnsiStringView>);
static_assert(!std::is_invocable_v<decltype(&IInstallationView::SetCaption), IInstallationView&,
                                   TControl, Utf8>);
static_assert(
    !std::is_invocable_v<decltype(&IInstallationView::ShowMessage), IInstallationView&, Utf8>);
// The way out is closed as well: what an edit returns cannot slip into a std::string without a
// conversion through the code pages.
static_assert(!std::is_convertible_v<std::invoke_result_t<decltype(&IInstallationView::EditText),
                                                          const IInstallationView&, TControl>,
                                     std::string>);
// The password comes back through a reference, so the caller's variable must have the right type
// itself.
static_assert(!std::is_invocable_v<decltype(&IZFPrompts::AskPassword), IZFPrompts&,
                                   const std::u16string&, const std::u16string&, std::string&>);
static_assert(!std::is_convertible_v<decltype(TextOf(TFlowMessage::DiskFull)), std::string_view>);
static_assert(!std::is_constructible_v<TSignInInputs, std::string, std::string, std::string>);
// The inner parentheses make decltype yield a reference to the member, so the check is of
// assigning to an existing Password, not to a temporary.
static_assert(!std::is_assignable_v<decltype((std::declval<TCustomerRecord&>().Password)), Utf8>);

// Listed by hand: a new text is covered only once it is added here.
const TAnsiStringView Texts[] = {
    texts::Form1Caption,  texts::WindowCaption,      texts::Welcome,
    texts::Downloading,   texts::Finished,           texts::LabelNotaStored,
    texts::SizeUnknown,   texts::IconCaption,        texts::Continue,
    texts::Close,         texts::SignInNote,         texts::IdentifierLabel,
    texts::PasswordLabel, texts::PersonNote,         texts::Download,
    texts::ProgressName,  texts::PackageProblem,     texts::InvoiceFailed,
    texts::InvoiceSaved,  texts::DiskFull,           texts::AnotherRunning,
    PersonNameMessage,    InvalidIdentifiersMessage, ConnectionFailedMessage,
};

// Also a hand-kept list; these go through TextOf, so the text each message maps to is tested.
const TFlowMessage Messages[] = {
    TFlowMessage::PersonName,     TFlowMessage::InvalidIdentifiers, TFlowMessage::ConnectionFailed,
    TFlowMessage::PackageProblem, TFlowMessage::DiskFull,           TFlowMessage::AnotherRunning,
    TFlowMessage::InvoiceFailed,  TFlowMessage::InvoiceSaved,
};

void ExpectRoundTrip(TAnsiStringView text) {
    // Each text goes out and back by two routes, UTF-16 and UTF-8. The euro sign, for one, is the
    // byte 80 in Windows-1252, 20AC in UTF-16 and E2 82 AC in UTF-8, and must return as 80.
    EXPECT_EQ(codepages::WideToAnsi(codepages::AnsiToWide(text)), text);
    EXPECT_EQ(codepages::Utf8ToAnsi(codepages::AnsiToUtf8(text)), text);
}

TEST(AnsiTexts, EveryTextComesBackThroughTheCodePages) {
    for (const TAnsiStringView text : Texts) {
        ExpectRoundTrip(text);
    }
    for (const TFlowMessage message : Messages) {
        // Names the message in a failure, which would otherwise show only the texts.
        SCOPED_TRACE(NameOf(message));
        ExpectRoundTrip(TextOf(message));
    }
}

// The escapes in the sources are the Windows-1252 bytes they always were.
TEST(AnsiTexts, ReadAsTheirCharacters) {
    // A round trip cannot notice a wrong byte, since that too comes back unchanged; comparing with
    // readable literals does. Here the single byte F1 must become the two bytes C3 B1 of "ñ".
    EXPECT_EQ(codepages::AnsiToUtf8(texts::PasswordLabel), "Contraseña");
    // Only the piece with the euro sign is looked for, so the rest of the welcome text may change
    // freely.
    EXPECT_NE(codepages::AnsiToUtf8(texts::Welcome).find("escolar (29€)."), std::string::npos);
    EXPECT_EQ(codepages::AnsiToWide(TextOf(TFlowMessage::InvalidIdentifiers)),
              u"Identificadores NO válidos");
}

} // namespace
