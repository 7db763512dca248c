/*
 * Answers a modal box from a second thread while the thread that opened it is blocked in the box's
 * own loop. The constructor starts a search of the owner thread's windows, so the answerer must
 * exist before the call that opens the box. Once a visible box turns up, its caption and children
 * are recorded and the given action runs on it. The record has no lock: joining the thread in Seen
 * is what makes it ready to read.
 */
#include "support/DialogAnswerer.h"

#include <utility>

namespace {

std::wstring TextOf(HWND window) {
    // The extra character is room for the terminator; the count GetWindowTextW returns leaves it
    // out, so "abc" takes 4 and is cut back to 3.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // #32770 is the system's window class for dialogs, message boxes included.
    if (std::string(name) == "#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK NoteChild(HWND child, LPARAM seenPointer) {
    auto& seen = *reinterpret_cast<TDialogSeen*>(seenPointer);
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    TChildSeen note{name, GetDlgCtrlID(child), TextOf(child), GetWindowLongPtrW(child, GWL_STYLE),
                    IsWindowVisible(child) != FALSE};
    // STM_GETICON answers zero for a static control without an icon.
    if (note.ClassName == "Static" && note.Visible && SendMessageW(child, STM_GETICON, 0, 0)) {
        seen.ShowsIcon = true;
    }
    seen.Children.push_back(std::move(note));
    return TRUE;
}

} // namespace

std::vector<TChildSeen> TDialogSeen::Visible(const std::string& className) const {
    std::vector<TChildSeen> found;
    for (const TChildSeen& child : Children) {
        if (child.Visible && child.ClassName == className) {
            found.push_back(child);
        }
    }
    return found;
}

// The init-capture reads the thread id on the constructing thread; inside Run it would name the
// wrong one. Since thread_ is declared last, act_ and seen_ are ready before it starts.
TDialogAnswerer::TDialogAnswerer(std::function<void(HWND box)> act)
    : act_(std::move(act)), thread_([this, owner = GetCurrentThreadId()] { Run(owner); }) {}

TDialogAnswerer::~TDialogAnswerer() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

const TDialogSeen& TDialogAnswerer::Seen() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return seen_;
}

// Looks for the box until it is up; the test's own time limit ends a test
// whose box never comes.
void TDialogAnswerer::Run(DWORD ownerThread) {
    HWND box = nullptr;
    while (!box) {
        EnumThreadWindows(ownerThread, FindDialog, reinterpret_cast<LPARAM>(&box));
        if (!box) {
            Sleep(10);
        }
    }
    seen_.Caption = TextOf(box);
    EnumChildWindows(box, NoteChild, reinterpret_cast<LPARAM>(&seen_));
    act_(box);
}

std::function<void(HWND)> TDialogAnswerer::Press(int buttonId) {
    return [buttonId](HWND box) {
        // Posted, not sent, so the answering thread does not wait for the box to close.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
    };
}

std::function<void(HWND)> TDialogAnswerer::CloseBox() {
    return [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); };
}
