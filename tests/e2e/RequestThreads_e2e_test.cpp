// Every request of an installation waits on the worker: the sign-in, the
// package and the invoice raise their progress events off the window's
// thread, and the window's own handlers still see each event on its thread,
// in order. A scripted server on loopback plays the download service.
#include "app/MessageBoxes.h"
#include "app/qt/Program.h"
#include "tests/common/ScopedHomeLinux.h"
#include "tests/common/TestHttpServer.h"
#include "tests/common/TestPackages.h"
#include "tests/e2e/support/DemoSchool.h"
#include "tests/e2e/support/ScriptedService.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// The window, noting the thread of every change of its size label.
class SizeLabelProbe : public TForm1 {
public:
    using TForm1::TForm1;
    void SetCaption(TControl control, TAnsiStringView ansi) override {
        if (control == TControl::lblSize) {
            SizeTextThreads.push_back(std::this_thread::get_id());
        }
        TForm1::SetCaption(control, ansi);
    }
    std::vector<std::thread::id> SizeTextThreads;
};

struct TRaised {
    char Event; // 'B'egin, 'W'ork, 'E'nd
    std::thread::id Thread;
};

TEST(RequestThreads, EveryRequestWaitsOffTheWindowThread) {
    const ScopedHome home;
    testhttp::TTestHttpServer server;
    ServeWholeRuns(server, ziptest::SmallInstallablePackage());
    std::vector<TShownMessage> shown;
    const ScopedMessageHandler answer([&](const TShownMessage& m) { shown.push_back(m); });
    TWindowProgram<SizeLabelProbe> program({}, {server.Url("sendara/"), server.Url()});
    SizeLabelProbe& form = program.Form;
    form.show();

    // Where the client raises each event, around the window's own handlers,
    // which must still run on the window's thread.
    std::mutex mutex;
    std::vector<TRaised> raised;
    const auto note = [&](char event) {
        const std::lock_guard lock(mutex);
        raised.push_back({event, std::this_thread::get_id()});
    };
    THttpClient& http = program.Flow.HTTP;
    http.OnWorkBegin = [&, begin = http.OnWorkBegin](TWorkMode m, std::int64_t v) {
        note('B');
        begin(m, v);
    };
    http.OnWork = [&, work = http.OnWork](TWorkMode m, std::int64_t v) {
        note('W');
        work(m, v);
    };
    http.OnWorkEnd = [&, end = http.OnWorkEnd](TWorkMode m) {
        note('E');
        end(m);
    };
    const std::thread::id windowThread = std::this_thread::get_id();

    SignInAsDemoSchoolAndRun(form);
    ASSERT_TRUE(form.LabelNota2->isVisible()) << "the run ended on the finished screen";
    ASSERT_EQ(server.RequestCount(), 3u) << "sign-in, package, invoice";

    int begins = 0;
    for (const TRaised& event : raised) {
        EXPECT_NE(event.Thread, windowThread) << "event " << event.Event;
        begins += event.Event == 'B' ? 1 : 0;
    }
    EXPECT_EQ(begins, 3) << "one body per request";
    ASSERT_FALSE(form.SizeTextThreads.empty());
    for (const std::thread::id thread : form.SizeTextThreads) {
        EXPECT_EQ(thread, windowThread) << "the size label changes on the window's thread";
    }
    EXPECT_EQ(form.lblSize->text(), "...") << "every end event reached the window";
    EXPECT_EQ(shown.size(), 1u) << "the invoice's message alone";
}

} // namespace
