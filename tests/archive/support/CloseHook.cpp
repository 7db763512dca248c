#include "support/CloseHook.h"

#include <algorithm>
#include <thread>

namespace archivetest {

namespace {

TCloseHook*& Active() {
    static TCloseHook* active = nullptr;
    return active;
}

platform::TFileHandle::TCloseCall& Real() {
    static platform::TFileHandle::TCloseCall real = nullptr;
    return real;
}

} // namespace

TCloseHook::TCloseHook(TRule rule)
    : rule_(std::move(rule)), saved_(platform::TFileHandle::CloseCall()) {
    Real() = saved_;
    Active() = this;
    platform::TFileHandle::CloseCall() = &TCloseHook::Close;
}

TCloseHook::~TCloseHook() {
    platform::TFileHandle::CloseCall() = saved_;
    Active() = nullptr;
}

std::vector<std::string> TCloseHook::Closed() const {
    const std::scoped_lock lock(mutex_);
    return closed_;
}

int TCloseHook::Close(std::intptr_t native) {
    TCloseHook& hook = *Active();
    const std::string name = FileNameOfHandle(native);
    if (name.empty()) {
        return Real()(native);
    }
    std::this_thread::sleep_for(hook.rule_.Delay(name));
    const int result = Real()(native);
    const std::scoped_lock lock(hook.mutex_);
    const auto earlier =
        static_cast<int>(std::count(hook.closed_.begin(), hook.closed_.end(), name));
    hook.closed_.push_back(name);
    return hook.rule_.Fails(name, earlier) ? -1 : result;
}

} // namespace archivetest
