// main() for the launcher entry's tests: a session bus of their own, a real
// dbus-daemon started before the QApplication and named to the program by
// DBUS_SESSION_BUS_ADDRESS, stopped when the tests end. A dialog that no test
// answers fails its test.
#include "tests/QtTestMain/UnansweredDialogs.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>

namespace {

// Starts the bus, which forks into the background and prints its address and
// its process id, one a line.
bool StartSessionBus(std::string& address, pid_t& pid) {
    FILE* bus = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!bus) {
        return false;
    }
    char line[512] = {};
    if (fgets(line, sizeof line, bus)) {
        address = line;
    }
    if (fgets(line, sizeof line, bus)) {
        pid = static_cast<pid_t>(std::atoi(line));
    }
    pclose(bus);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) {
        address.pop_back();
    }
    return !address.empty() && pid > 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string address;
    pid_t pid = 0;
    if (!StartSessionBus(address, pid)) {
        std::fprintf(stderr, "could not start a session bus (dbus-daemon)\n");
        return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        const TUnansweredDialogWatch watch;
        result = RUN_ALL_TESTS();
    }
    kill(pid, SIGTERM);
    return result;
}
