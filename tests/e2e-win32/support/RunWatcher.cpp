#include "support/RunWatcher.h"

#include <commctrl.h>

#include <map>
#include <stdexcept>
#include <utility>

namespace {

// The watchers of this thread by their timer; a thread timer's procedure gets
// no other context.
thread_local std::map<UINT_PTR, std::function<void()>*> watchers;

// The bar's watcher, kept on the bar itself.
constexpr const wchar_t* BarWatcherProperty = L"SendaraTestBarWatcher";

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

TBarWatcher::TBarWatcher(HWND bar, std::function<void()> look)
    : bar_(bar), look_(std::move(look)), previous_(nullptr) {
    if (!SetPropW(bar_, BarWatcherProperty, this)) {
        throw std::runtime_error("SetPropW failed");
    }
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TBarWatcher::BarProcedure)));
    if (!previous_) {
        RemovePropW(bar_, BarWatcherProperty);
        throw std::runtime_error("SetWindowLongPtrW failed");
    }
}

TBarWatcher::~TBarWatcher() {
    if (IsWindow(bar_)) {
        SetWindowLongPtrW(bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropW(bar_, BarWatcherProperty);
    }
}

LRESULT CALLBACK TBarWatcher::BarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<TBarWatcher*>(GetPropW(bar, BarWatcherProperty));
    if (!self) {
        return DefWindowProcW(bar, message, wParam, lParam);
    }
    const LRESULT result = CallWindowProcW(self->previous_, bar, message, wParam, lParam);
    if (message == PBM_SETPOS || message == PBM_SETRANGE32 || message == PBM_DELTAPOS ||
        message == PBM_STEPIT) {
        self->look_();
    }
    return result;
}
