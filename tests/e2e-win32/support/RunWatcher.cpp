#include "support/RunWatcher.h"

#include <map>
#include <stdexcept>

namespace {

// The watchers of this thread by their timer; a thread timer's procedure gets
// no other context.
thread_local std::map<UINT_PTR, std::function<void()>*> watchers;
// A look sends messages of its own (the bar's position, a label's text),
// which must not start another look.
thread_local bool looking = false;

void LookAll() {
    if (looking) {
        return;
    }
    looking = true;
    for (const auto& [timer, look] : watchers) {
        (*look)();
    }
    looking = false;
}

} // namespace

TRunWatcher::TRunWatcher(std::function<void()> look)
    : look_(std::move(look)), timer_(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Tick)),
      hook_(SetWindowsHookExW(WH_CALLWNDPROCRET, &Returned, nullptr, GetCurrentThreadId())) {
    if (timer_ == 0 || hook_ == nullptr) {
        if (timer_ != 0) {
            KillTimer(nullptr, timer_);
        }
        throw std::runtime_error("SetTimer or SetWindowsHookExW failed");
    }
    watchers[timer_] = &look_;
}

TRunWatcher::~TRunWatcher() {
    UnhookWindowsHookEx(hook_);
    KillTimer(nullptr, timer_);
    watchers.erase(timer_);
}

void CALLBACK TRunWatcher::Tick(HWND, UINT, UINT_PTR, DWORD) {
    LookAll();
}

LRESULT CALLBACK TRunWatcher::Returned(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        LookAll();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
