/*
 * Runs the program once on temporary folders: Run shows the window, signs in and presses the
 * button, and Finished and Ended then read the outcome from which windows are visible.
 */
#include "support/ProgramRun.h"

#include "support/DemoSignIn.h"

TStartFolders TTempUserFolders::Start() const {
    // Both lambdas hold this, so the folders object must outlive the program that calls them.
    return {.Documents = [this] { return Documents.Path().u16string(); },
            .Desktop = [this] { return Desktop.Path().u16string(); }};
}

std::filesystem::path TTempUserFolders::InstallFolder() const {
    return Documents.Path() / "ProgramaSendara23_24";
}

TProgramRun::TProgramRun(const TTempUserFolders& folders, TServiceUrls urls)
    : program_(folders.Start(), std::move(urls), GetModuleHandleW(nullptr)) {}

TProgramRun::~TProgramRun() {
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void TProgramRun::Run() {
    program_.Form.Show();
    program_.Form.ProcessMessages();
    TypeDemoSchool(program_.Form, "Ana Ruiz Soler"_ansi);
    Press(program_.Form, TPress::TheButton);
}

bool TProgramRun::Finished() const {
    return IsWindowVisible(program_.Form.Handle()) && IsWindowVisible(program_.Form.ImageFin);
}

bool TProgramRun::Ended() const {
    return !IsWindowVisible(program_.Form.Handle());
}
