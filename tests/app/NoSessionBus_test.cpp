// Without a session bus the launcher entry sends nothing and the window goes
// on: Qt is never asked for the bus, so it starts none of its own.
#include "support/FormProbe.h"

#include <QDBusConnection>
#include <QProgressBar>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// An environment variable unset for as long as the object lives.
class ScopedUnset {
public:
    explicit ScopedUnset(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) {
            previous_ = value;
        }
        unsetenv(name);
    }
    ~ScopedUnset() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        }
    }
    ScopedUnset(const ScopedUnset&) = delete;
    ScopedUnset& operator=(const ScopedUnset&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

} // namespace

TEST(Launcher, WithoutASessionBusTheRunGoesOnSilently) {
    const ScopedUnset address("DBUS_SESSION_BUS_ADDRESS");
    const ScopedUnset runtime("XDG_RUNTIME_DIR");
    StartedForm started;
    TForm1& form = *started.Form;
    form.SetBarRange(0, 100);
    form.SetBarPosition(50);
    form.SetVisible(TControl::ProgressBar1, false);
    EXPECT_EQ(form.ProgressBar1->value(), 50);
    EXPECT_FALSE(QDBusConnection(QStringLiteral("qt_default_session_bus")).isConnected());
    EXPECT_TRUE(started.Messages.Shown().empty());
}
