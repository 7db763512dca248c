// zfcli extract stopped by Ctrl-C: a real process on a console of its own
// (with no window), stopped while it asks for the password of the item whose
// output file it has just created. This program attaches to that console to
// read the question off its screen and to stop the program as a user would.
//
// Ctrl-Break is left out: Wine 8's console server passes on CTRL_C_EVENT only.
// The console's closing is left out: Wine 8 ends a closing console's programs
// without a CTRL_CLOSE_EVENT.

#include "platform/KernelHandleWindows.h"
#include "platform/WideTextWindows.h"
#include "tests/common/CommandLineWindows.h"
#include "tests/common/FileTree.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <windows.h>

namespace {

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";
const std::string Encrypted = std::string(SENDARA_TEST_DATA_DIR) + "/pkware-encrypted.zip";

// How often the screen is looked at while the program gets to its question.
constexpr DWORD PollMs = 50;
// A program that does not stop fails its case instead of holding the run.
constexpr DWORD StopLimitMs = 120'000;

// This program is on the child's console when the child is stopped, so a
// Ctrl-C reaches it too, maybe after the child has gone: it ignores Ctrl-C
// from the first case on. A handler, not the inherited "ignore" flag, so the
// programs that later tests start still take Ctrl-C.
BOOL WINAPI IgnoreCtrlC(DWORD event) {
    return event == CTRL_C_EVENT ? TRUE : FALSE;
}

// This program on the console of another, for the object's lifetime; then
// back on its parent's console, if it had one.
class TAttachedConsole {
public:
    // False when the process ended before its console could be attached to.
    bool Attach(DWORD processId, HANDLE process) {
        static const bool ignoring = SetConsoleCtrlHandler(IgnoreCtrlC, TRUE) != 0;
        EXPECT_TRUE(ignoring);
        hadConsole_ = FreeConsole() != 0;
        // The console is made as the program starts, perhaps after
        // CreateProcess has returned.
        while (!AttachConsole(processId)) {
            if (WaitForSingleObject(process, PollMs) != WAIT_TIMEOUT) {
                return false;
            }
        }
        return true;
    }

    ~TAttachedConsole() {
        FreeConsole();
        if (hadConsole_) {
            AttachConsole(ATTACH_PARENT_PROCESS);
        }
    }

private:
    bool hadConsole_ = false;
};

// The text on the attached console's screen, down to the cursor's line.
std::wstring ScreenText() {
    const platform::TWin32Handle screen = platform::OwnHandle(
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!screen || !GetConsoleScreenBufferInfo(screen.get(), &info)) {
        return {};
    }
    std::wstring text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen.get(), line.data(), static_cast<DWORD>(line.size()),
                                    COORD{0, row}, &read);
        line.resize(read);
        text += line + L'\n';
    }
    return text;
}

// The screen once it shows question, or as it was when the process ended.
std::wstring WaitForScreenText(HANDLE process, std::wstring_view question, bool& shown) {
    std::wstring text = ScreenText();
    while (text.find(question) == std::wstring::npos) {
        if (WaitForSingleObject(process, PollMs) != WAIT_TIMEOUT) {
            shown = false;
            return text;
        }
        text = ScreenText();
    }
    shown = true;
    return text;
}

// Ctrl-C typed on the attached console: the console itself sends the event.
void TypeCtrlC() {
    const platform::TWin32Handle keyboard = platform::OwnHandle(
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(keyboard) << GetLastError();
    INPUT_RECORD keys[2]{};
    for (int i = 0; i < 2; ++i) {
        KEY_EVENT_RECORD& key = keys[i].Event.KeyEvent;
        keys[i].EventType = KEY_EVENT;
        key.bKeyDown = i == 0 ? TRUE : FALSE;
        key.wRepeatCount = 1;
        key.wVirtualKeyCode = 'C';
        key.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW('C', MAPVK_VK_TO_VSC));
        key.uChar.UnicodeChar = L'C' - L'@';
        key.dwControlKeyState = LEFT_CTRL_PRESSED;
    }
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(keyboard.get(), keys, 2, &written)) << GetLastError();
    EXPECT_EQ(written, 2u);
}

// CTRL_C_EVENT sent to every program on the attached console.
void SendCtrlC() {
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
}

// Whether this program writes to a console: its output would be lost on
// leaving it for the child's.
bool WritesToConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0 ||
           GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

struct TStopCase {
    const char* Name;
    std::function<void()> Stop;
};

TEST(ZfcliStop, TheFileBeingWrittenIsRemovedAndTheStatusIsControlCExit) {
    if (WritesToConsole()) {
        GTEST_SKIP() << "the output goes to a console, which this test leaves for the child's: "
                        "send it to a pipe or a file (as CTest does)";
    }
    const TStopCase cases[] = {{"Ctrl-C typed on the console", TypeCtrlC},
                               {"CTRL_C_EVENT sent to the console", SendCtrlC}};
    for (const TStopCase& stopCase : cases) {
        SCOPED_TRACE(stopCase.Name);
        const ziptest::TempDir dir;
        std::wstring commandLine =
            ziptest::CommandLineOf({Zfcli, "extract", Encrypted, (dir / "out").string()});
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        // A console of its own for its questions, which it asks only there.
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                   CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started))
            << GetLastError();
        const platform::TWin32Handle process(started.hProcess);
        const platform::TWin32Handle thread(started.hThread);
        {
            TAttachedConsole console;
            ASSERT_TRUE(console.Attach(started.dwProcessId, process.get()));
            bool asked = false;
            const std::wstring screen = WaitForScreenText(process.get(), L"Enter password", asked);
            EXPECT_TRUE(asked) << codepages::WideToUtf8(platform::FromWide(screen));
            if (asked) {
                EXPECT_EQ(TreeBelow(dir.Path()), (std::set<std::string>{"out/", "out/one.txt"}))
                    << "the output file is made before its data is decoded";
                stopCase.Stop();
            }
            if (WaitForSingleObject(process.get(), StopLimitMs) != WAIT_OBJECT_0) {
                ADD_FAILURE() << "still running after the stop request";
                TerminateProcess(process.get(), 1);
                WaitForSingleObject(process.get(), INFINITE);
            }
        }
        DWORD status = 0;
        ASSERT_TRUE(GetExitCodeProcess(process.get(), &status));
        EXPECT_EQ(status, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
        EXPECT_EQ(TreeBelow(dir.Path()), std::set<std::string>{"out/"})
            << "no partial file, and no item after it";
    }
}

} // namespace
