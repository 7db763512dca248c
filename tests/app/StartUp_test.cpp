// Start-up: where the installation folder goes and how it is made.
#include "app/InstallState.h"
#include "platform/CodePages.h"
#include "support/FormProbe.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened puts the iterator at its end at once, so the result is an empty
    // string and not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

TStartFolders Folders(std::u16string documents, std::u16string home) {
    TStartFolders folders;
    // Each lambda owns a copy of its string, because the parameter ends with this function while
    // the returned folders live on.
    folders.Documents = [documents] { return documents; };
    folders.Home = [home] { return home; };
    return folders;
}

} // namespace

struct DocumentsCase {
    const char16_t* Documents;
    const char16_t* Home;
    // The expected result, which ends in exactly one slash.
    const char16_t* DocumentsFolder;
};

void PrintTo(const DocumentsCase& row, std::ostream* out) {
    *out << "documents \"" << codepages::WideToUtf8(row.Documents) << "\", home \""
         << codepages::WideToUtf8(row.Home) << '"';
}

class DocumentsFolderOf : public ::testing::TestWithParam<DocumentsCase> {};

TEST_P(DocumentsFolderOf, TheShellFolderOrTheFallback) {
    const DocumentsCase& row = GetParam();
    EXPECT_EQ(FormDocumentsFolder(row.Documents, row.Home), row.DocumentsFolder);
    TInstallState state;
    SetInstallFolders(state, row.Documents, row.Home);
    EXPECT_EQ(state.DocumentsFolder, row.DocumentsFolder);
    // Plain joining is enough here because the expected documents folder already ends in a slash:
    // "/home/user/" gives "/home/user/ProgramaSendara23_24/".
    EXPECT_EQ(state.InstallFolder, std::u16string(row.DocumentsFolder) + u"ProgramaSendara23_24/");
}

// Two rows give documents with an empty home, so the home is not needed when the documents folder
// is known. With documents empty the home takes its place. A slash is added only where one is
// missing: "/home/user" becomes "/home/user/", while "/" stays "/". With both empty the result is
// still "/".
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentsFolderOf,
    ::testing::Values(
        DocumentsCase{u"/home/user/Documents", u"/home/user", u"/home/user/Documents/"},
        DocumentsCase{u"/home/ana/Mis documentos", u"", u"/home/ana/Mis documentos/"},
        DocumentsCase{u"/home/Jos\u00E9/\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B",
                      u"",
                      u"/home/Jos\u00E9/\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B/"},
        DocumentsCase{u"", u"/home/user", u"/home/user/"}, DocumentsCase{u"", u"/", u"/"},
        DocumentsCase{u"", u"", u"/"}));

TEST(StartUp, InstallFolderLiesInTheXdgDocumentsFolderAndIsCreated) {
    StartedForm started;
    const TInstallState& state = started.Program->Flow.State;
    const std::u16string documents = started.Home.Documents().u16string();
    EXPECT_EQ(state.DocumentsFolder, documents + u"/");
    EXPECT_EQ(state.InstallFolder, documents + u"/ProgramaSendara23_24/");
    EXPECT_TRUE(fs::is_directory(started.Home.Documents() / "ProgramaSendara23_24"));
    EXPECT_EQ(state.Customer, TCustomerRecord{});
    EXPECT_TRUE(started.Messages.Shown().empty());
}

TEST(StartUp, WithoutADocumentsFolderTheHomeFolderIsTheBase) {
    const ScopedHome home;
    const MessageLog messages;
    const TProgram program(Folders(u"", home.Home().u16string()));
    EXPECT_EQ(program.Flow.State.DocumentsFolder, home.Home().u16string() + u"/");
    EXPECT_EQ(program.Flow.State.InstallFolder,
              home.Home().u16string() + u"/ProgramaSendara23_24/");
    EXPECT_TRUE(fs::is_directory(home.Home() / "ProgramaSendara23_24"));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST(StartUp, AnExistingInstallationFolderIsLeftAsItIs) {
    const ScopedHome home;
    const fs::path folder = home.Documents() / "ProgramaSendara23_24";
    fs::create_directories(folder / "sendara23_24");
    std::ofstream(folder / "sendara.zip") << "earlier download";
    const MessageLog messages;
    const TProgram program;
    EXPECT_EQ(ReadFile(folder / "sendara.zip"), "earlier download");
    EXPECT_TRUE(fs::is_directory(folder / "sendara23_24"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST(StartUp, AFileOfThatNameStopsTheCreationSilently) {
    const ScopedHome home;
    const fs::path file = home.Documents() / "ProgramaSendara23_24";
    std::ofstream(file) << "not a folder";
    const MessageLog messages;
    const TProgram program;
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(ReadFile(file), "not a folder");
    EXPECT_EQ(program.Flow.State.InstallFolder,
              home.Documents().u16string() + u"/ProgramaSendara23_24/");
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(ShownControls(program.Form),
              (std::set<QString>{"LabelNota", "lblSize", "ButComprar", "BitBtn1"}));
}

TEST(StartUp, OnlyOneLevelIsCreated) {
    const ScopedHome home(ScopedHome::Folders::Leave);
    const MessageLog messages;
    const TProgram program;
    EXPECT_EQ(program.Flow.State.InstallFolder,
              home.Documents().u16string() + u"/ProgramaSendara23_24/");
    EXPECT_FALSE(fs::exists(home.Documents()));
    EXPECT_TRUE(messages.Shown().empty());
}
