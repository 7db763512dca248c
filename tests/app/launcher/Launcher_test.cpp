// The launcher entry on a real session bus: a listener of its own connection
// receives the com.canonical.Unity.LauncherEntry signals that docks read, with
// the bar's part done while a run moves it, none once it goes, and "urgent"
// when the run ends while the window is not active.
#include "support/FormProbe.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Every launcher entry update on the bus, as a dock receives it.
class TDock : public QObject {
    Q_OBJECT

public:
    TDock()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("dock"))) {
        EXPECT_TRUE(bus_.isConnected());
        EXPECT_TRUE(bus_.connect(QString(), QString(),
                                 QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                 QStringLiteral("Update"), this, SLOT(Received(QDBusMessage))));
    }
    ~TDock() override { QDBusConnection::disconnectFromBus(QStringLiteral("dock")); }

    // Waits until count updates have come, or a second.
    const std::vector<QVariantMap>& Updates(size_t count) {
        for (int waited = 0; updates_.size() < count && waited < 100; ++waited) {
            QTest::qWait(10);
        }
        return updates_;
    }
    std::vector<QString> Entries;

public slots:
    void Received(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        ASSERT_EQ(arguments.size(), 2);
        Entries.push_back(arguments[0].toString());
        updates_.push_back(qdbus_cast<QVariantMap>(arguments[1]));
    }

private:
    QDBusConnection bus_;
    std::vector<QVariantMap> updates_;
};

} // namespace

TEST(Launcher, TheEntryFollowsTheBar) {
    TDock dock;
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    form.ButComprarClick();
    form.SetVisible(TControl::PanelControl, false);
    form.SetBarRange(0, 2500);
    form.SetBarPosition(1000);
    form.SetBarPosition(1000); // the same part done: nothing new to tell
    form.SetBarPosition(2500);
    form.SetVisible(TControl::ProgressBar1, false);
    const std::vector<QVariantMap>& updates = dock.Updates(4);
    ASSERT_GE(updates.size(), 4u);
    const double parts[] = {0.0, 0.4, 1.0};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(updates[i].value("progress").toDouble(), parts[i]);
        EXPECT_TRUE(updates[i].value("progress-visible").toBool());
    }
    EXPECT_FALSE(updates[3].value("progress-visible", true).toBool());
    for (const QString& entry : dock.Entries) {
        EXPECT_EQ(entry, "application://actualizar-sendara.desktop");
    }
}

TEST(Launcher, TheEntryTurnsUrgentWhenTheRunEndsWhileTheWindowIsNotActive) {
    TDock dock;
    StartedForm started;
    TForm1& form = *started.Form; // never shown, so never active
    form.SetBarRange(0, 100);
    form.SetBarPosition(100);
    form.SetVisible(TControl::ProgressBar1, false);
    const std::vector<QVariantMap>& updates = dock.Updates(4);
    ASSERT_GE(updates.size(), 4u);
    EXPECT_TRUE(updates.back().value("urgent").toBool());
}

TEST(Launcher, NothingBeforeARun) {
    TDock dock;
    StartedForm started;
    started.Form->ShowMessage("Aviso"_ansi);
    EXPECT_TRUE(dock.Updates(1).empty());
}

#include "Launcher_test.moc"
