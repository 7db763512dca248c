#include "app/qt/LauncherProgress.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QWidget>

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
    Show(progress_.SetRange(minimum, maximum));
}

void TLauncherProgress::SetPosition(int position) {
    Show(progress_.SetPosition(position));
}

void TLauncherProgress::Show(std::optional<int> perMille) {
    if (perMille) {
        Send({{QStringLiteral("progress"), *perMille / 1000.0},
              {QStringLiteral("progress-visible"), true}});
    }
}

void TLauncherProgress::Clear() {
    if (progress_.Clear()) {
        Send({{QStringLiteral("progress-visible"), false}});
    }
}

void TLauncherProgress::AskForAttention() {
    if (window_.isActiveWindow() || !progress_.TakeAttention()) {
        return;
    }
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
