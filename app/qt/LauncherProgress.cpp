#include "app/qt/LauncherProgress.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>

namespace {

// A session bus that is there: named by the environment, or the user's bus
// of the runtime folder. Without one Qt is never asked, so that it starts no
// bus of its own.
bool SessionBusExists() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

void TLauncherProgress::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(maximum, minimum);
    ShowProgress();
}

void TLauncherProgress::SetPosition(int position) {
    position_ = position;
    ShowProgress();
}

// Sent when the part done has moved by a thousandth at least: the bar moves
// on every batch of the run's events.
void TLauncherProgress::ShowProgress() {
    ran_ = true;
    const int total = maximum_ - minimum_;
    const int perMille =
        total > 0 ? static_cast<int>(static_cast<long long>(
                                         std::clamp(position_, minimum_, maximum_) - minimum_) *
                                     1000 / total)
                  : 0;
    if (perMille == shownPerMille_) {
        return;
    }
    shownPerMille_ = perMille;
    Send({{QStringLiteral("progress"), perMille / 1000.0},
          {QStringLiteral("progress-visible"), true}});
}

void TLauncherProgress::Clear() {
    if (shownPerMille_ < 0) {
        return;
    }
    shownPerMille_ = -1;
    Send({{QStringLiteral("progress-visible"), false}});
}

void TLauncherProgress::AskForAttention() {
    if (!ran_ || window_.isActiveWindow()) {
        return;
    }
    ran_ = false;
    urgent_ = true;
    QApplication::alert(&window_);
    Send({{QStringLiteral("urgent"), true}});
}

void TLauncherProgress::WindowActivated() {
    if (urgent_) {
        urgent_ = false;
        Send({{QStringLiteral("urgent"), false}});
    }
}

void TLauncherProgress::Send(const QVariantMap& properties) {
    if (!SessionBusExists()) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage update = QDBusMessage::createSignal(
        ObjectPath, QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    update << QStringLiteral("application://") + DesktopEntry << properties;
    bus.send(update);
}
