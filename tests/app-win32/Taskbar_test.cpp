// The taskbar button follows the progress bar through the shell's real
// taskbar object (ITaskbarList3; Wine's answers every call and shows
// nothing): the bar's part done while a run moves it, nothing once it goes;
// and the button flashes when the run ends while another window is in front.
#include "platform/ComApartment.h"
#include "support/OtherWindow.h"
#include "support/ShownForm.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using TCall = TTaskbarProgress::TCall;
using TKind = TCall::TKind;

struct TaskbarForm : ShownForm {
    TaskbarForm() {
        Form.Taskbar().Observer = [this](const TCall& call) { Calls.push_back(call); };
    }
    std::vector<TCall> Calls;
};

// Another program's window in front of the window.
struct TWindowInFront : TOtherWindow {
    TWindowInFront() { SetForegroundWindow(Handle()); }
};

// What the finished screen does to the bar.
void EndTheRun(TForm1& form) {
    form.SetVisible(TControl::lblSize, false);
    form.SetVisible(TControl::ProgressBar1, false);
}

int Flashes(const std::vector<TCall>& calls) {
    int flashes = 0;
    for (const TCall& call : calls) {
        flashes += call.Kind == TKind::Flash;
    }
    return flashes;
}

} // namespace

TEST(Taskbar, TheButtonFollowsTheBar) {
    const platform::TComApartment com;
    TaskbarForm shown;
    GoToScreen(shown.Form, TScreen::Working); // 1000 of 2500 KB
    shown.Form.SetBarPosition(2500);
    EndTheRun(shown.Form);
    const std::vector<TCall>& calls = shown.Calls;
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front().Kind, TKind::State);
    EXPECT_EQ(calls.front().State, TBPF_NORMAL);
    std::vector<std::pair<ULONGLONG, ULONGLONG>> values;
    for (const TCall& call : calls) {
        EXPECT_EQ(call.Result, S_OK);
        if (call.Kind == TKind::Value) {
            values.emplace_back(call.Completed, call.Total);
        }
    }
    // Of 2500: 0, 1000, 2500, in thousandths.
    EXPECT_EQ(values,
              (std::vector<std::pair<ULONGLONG, ULONGLONG>>{{0, 1000}, {400, 1000}, {1000, 1000}}));
    const TCall& last = calls.back().Kind == TKind::Flash ? calls[calls.size() - 2] : calls.back();
    EXPECT_EQ(last.Kind, TKind::State);
    EXPECT_EQ(last.State, TBPF_NOPROGRESS);
}

TEST(Taskbar, TheButtonFlashesWhenTheRunEndsBehindAnotherWindow) {
    const platform::TComApartment com;
    TaskbarForm shown;
    GoToScreen(shown.Form, TScreen::Working);
    const TWindowInFront other;
    shown.Form.ProcessMessages();
    ASSERT_NE(GetForegroundWindow(), shown.Form.Handle());
    EndTheRun(shown.Form);
    EXPECT_EQ(Flashes(shown.Calls), 1);
}

TEST(Taskbar, NoFlashWhileTheWindowIsInFrontNorWithoutARun) {
    const platform::TComApartment com;
    {
        TaskbarForm shown;
        SetForegroundWindow(shown.Form.Handle());
        GoToScreen(shown.Form, TScreen::Working);
        shown.Form.ProcessMessages();
        ASSERT_EQ(GetForegroundWindow(), shown.Form.Handle());
        EndTheRun(shown.Form);
        EXPECT_EQ(Flashes(shown.Calls), 0);
    }
    {
        // A message of the sign-in, before any run: the user is at the window.
        TaskbarForm shown;
        const TWindowInFront other;
        shown.Form.ShowMessage("Aviso"_ansi);
        EXPECT_TRUE(shown.Calls.empty());
    }
}
