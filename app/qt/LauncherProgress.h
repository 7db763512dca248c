#pragma once

// The program's launcher entry beside the progress bar: docks and panels
// (GNOME's Dash to Dock, KDE's task manager, Plank) read the
// com.canonical.Unity.LauncherEntry signal of the session bus and show the
// bar's part done on the program's icon while a run moves it, nothing once
// it goes, and mark the icon urgent when the window needs the user (a box, a
// question, the finished screen) after a run while it is not active, as the
// window manager's urgency hint (QApplication::alert) does too. Where there
// is no session bus, nothing is sent.

#include "app/OutsideProgress.h"

#include <QString>
#include <QVariantMap>

class QWidget;

class TLauncherProgress {
public:
    // The desktop entry that names the program's icon.
    static inline const QString DesktopEntry = QStringLiteral("actualizar-sendara.desktop");
    static inline const QString ObjectPath =
        QStringLiteral("/com/canonical/unity/launcherentry/ActualizarSendara");

    explicit TLauncherProgress(QWidget& window) : window_(window) {}

    // The bar's range and position: the icon shows the part done.
    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    // The bar has gone: no progress on the icon.
    void Clear();
    // The window needs the user: after a run, while it is not active.
    void AskForAttention();
    // The window is active again: the icon is no longer urgent.
    void WindowActivated();

private:
    void Show(std::optional<int> perMille);
    void Send(const QVariantMap& properties);

    QWidget& window_;
    TOutsideProgress progress_;
    bool urgent_ = false;
};
