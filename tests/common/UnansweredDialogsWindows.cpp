#include "tests/common/UnansweredDialogsWindows.h"

#include "platform/CodePages.h"
#include "platform/WideTextWindows.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace ziptest {

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD LookEveryMs = 100;
// A box that took no answer is ended again this long after.
constexpr auto EndAgainAfter = std::chrono::seconds(1);

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Asked of the box's thread with a limit, so a thread that no longer takes
// messages cannot hold the watch.
std::string TextOf(HWND window) {
    wchar_t text[1024] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 2000, &copied)) {
        return "?";
    }
    return codepages::WideToUtf8(platform::FromWide(std::wstring_view(text, copied)));
}

BOOL CALLBACK NoteDialog(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        ClassOf(window) == "#32770") {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    }
    return TRUE;
}

// The dialogs that this program shows now: message boxes and the program's
// own dialogs alike are of the dialog class.
std::vector<HWND> ShownDialogs() {
    std::vector<HWND> found;
    EnumWindows(NoteDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK NoteText(HWND child, LPARAM text) {
    auto& described = *reinterpret_cast<std::string*>(text);
    if (!IsWindowVisible(child)) {
        return TRUE;
    }
    const std::string name = ClassOf(child);
    const std::string shown = TextOf(child);
    if (name == "Button" && !shown.empty()) {
        described += " [" + shown + "]";
    } else if (name == "Static" && !shown.empty()) {
        described += ": " + shown;
    }
    return TRUE;
}

// The answer that ends a box with the least effect: Cancel where there is
// one (the program's own dialogs take it without a button), else Abort, No
// or OK.
void End(HWND box) {
    int answer = IDCANCEL;
    if (!GetDlgItem(box, IDCANCEL)) {
        for (const int id : {IDABORT, IDNO, IDOK}) {
            if (GetDlgItem(box, id)) {
                answer = id;
                break;
            }
        }
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
}

} // namespace

TUnansweredDialogWatch::TUnansweredDialogWatch(std::chrono::milliseconds limit)
    : limit_(limit), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!stop_) {
        throw std::runtime_error("CreateEventW failed");
    }
    thread_ = std::thread([this] { Run(); });
}

TUnansweredDialogWatch::~TUnansweredDialogWatch() {
    SetEvent(stop_.get());
    thread_.join();
}

std::string TUnansweredDialogWatch::Describe(HWND box) {
    std::string described = "\"" + TextOf(box) + "\"";
    EnumChildWindows(box, NoteText, reinterpret_cast<LPARAM>(&described));
    return described;
}

void TUnansweredDialogWatch::Run() {
    struct TShown {
        HWND Box;
        Clock::time_point Since;
        bool Reported = false;
        Clock::time_point Ended{};
    };
    std::vector<TShown> shown;
    while (WaitForSingleObject(stop_.get(), LookEveryMs) == WAIT_TIMEOUT) {
        const std::vector<HWND> now = ShownDialogs();
        std::erase_if(shown, [&now](const TShown& s) {
            return std::find(now.begin(), now.end(), s.Box) == now.end();
        });
        const Clock::time_point at = Clock::now();
        for (HWND box : now) {
            if (std::none_of(shown.begin(), shown.end(),
                             [box](const TShown& s) { return s.Box == box; })) {
                shown.push_back({box, at});
            }
        }
        for (TShown& s : shown) {
            if (at - s.Since < limit_ || at - s.Ended < EndAgainAfter) {
                continue;
            }
            if (!s.Reported) {
                s.Reported = true;
                const std::string seen = Describe(s.Box);
                std::fprintf(stderr, "A dialog that no test answered, ended after %lld ms: %s\n",
                             static_cast<long long>(limit_.count()), seen.c_str());
                std::fflush(stderr);
                ADD_FAILURE() << "a dialog that no test answered: " << seen;
            }
            s.Ended = at;
            End(s.Box);
        }
    }
}

} // namespace ziptest
