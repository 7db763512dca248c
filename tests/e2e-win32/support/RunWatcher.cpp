#include "support/RunWatcher.h"

#include <map>
#include <stdexcept>

namespace {

// The watchers of this thread by their timer; a thread timer's procedure gets
// no other context.
thread_local std::map<UINT_PTR, std::function<void()>*> watchers;

} // namespace

TRunWatcher::TRunWatcher(std::function<void()> look)
    : look_(std::move(look)), timer_(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Tick)) {
    if (timer_ == 0) {
        throw std::runtime_error("SetTimer failed");
    }
    watchers[timer_] = &look_;
}

TRunWatcher::~TRunWatcher() {
    KillTimer(nullptr, timer_);
    watchers.erase(timer_);
}

void CALLBACK TRunWatcher::Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    if (const auto found = watchers.find(timer); found != watchers.end()) {
        (*found->second)();
    }
}
