#include "app/InstallationView.h"

#include "app/GuardedHandler.h"

void IInstallationView::RunHandler(const char* name, const std::function<void()>& handler) {
    RunGuarded(handler, [this](std::string_view utf8) { ShowErrorBox(utf8); });
    OnHandlerRan(name);
}
