// The extraction runs on a worker while the window keeps serving its events:
// what the archive component reports or asks reaches the window on the
// window's thread, in order, with the values it had; closing the window stops
// the extraction at its next progress event; an exception from the worker
// still ends in the error box. A probe window records the thread of every
// call it gets; a scripted server on loopback plays the download service.
#include "app/MessageBoxes.h"
#include "app/qt/Program.h"
#include "tests/common/ScopedHomeLinux.h"
#include "tests/common/TestHttpServer.h"
#include "tests/common/TestPackages.h"
#include "tests/common/ZipWriter.h"
#include "tests/common/ZipWriterExtras.h"
#include "tests/e2e/support/DemoSchool.h"
#include "tests/e2e/support/InstalledFiles.h"
#include "tools/demo-service/SignInReply.h"
#include "tools/demo-service/ZipWriter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using testhttp::TReply;

namespace {

// The window, recording what reaches its bar and its questions, and on which
// thread.
class ProbeWindow : public TForm1 {
public:
    using TForm1::TForm1;

    struct BarCall {
        bool Range; // SetBarRange (its maximum) or SetBarPosition
        int Value;
        std::thread::id Thread;
    };

    void SetBarRange(int minimum, int maximum) override {
        Bar.push_back({true, maximum, std::this_thread::get_id()});
        TForm1::SetBarRange(minimum, maximum);
    }
    void SetBarPosition(int position) override {
        Bar.push_back({false, position, std::this_thread::get_id()});
        TForm1::SetBarPosition(position);
        if (OnPosition) {
            OnPosition(position);
        }
    }
    bool AskPassword(const std::u16string&, const std::u16string&, TAnsiString& password) override {
        Questions.push_back({u"password", std::this_thread::get_id()});
        password = PasswordAnswer;
        return true;
    }
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool) override {
        Questions.push_back({text, std::this_thread::get_id()});
        if (FailureThrows) {
            throw std::runtime_error("the dialog could not be shown");
        }
        return TZFFailureAnswer::Ignore;
    }

    // The positions set while the extraction ran: after the bar's range
    // became percent, up to the next change of range.
    std::vector<BarCall> ExtractionPositions() const {
        std::vector<BarCall> positions;
        bool inExtraction = false;
        for (const BarCall& call : Bar) {
            if (call.Range) {
                if (inExtraction) {
                    break;
                }
                inExtraction = call.Value == 100;
            } else if (inExtraction) {
                positions.push_back(call);
            }
        }
        return positions;
    }

    struct Question {
        std::u16string Text;
        std::thread::id Thread;
    };
    std::vector<BarCall> Bar;
    std::vector<Question> Questions;
    std::function<void(int)> OnPosition;
    TAnsiString PasswordAnswer;
    bool FailureThrows = false;
};

// One overall-progress event as the component fired it, on its own thread.
struct Fired {
    double Progress;
    TZFProgressPhase Phase;
    bool ClosingBefore; // the window was closing when the event came
    bool Cancel;        // the handler's answer
    std::thread::id Thread;
};

class ExtractionWorker : public ::testing::Test {
protected:
    ExtractionWorker() {
        form_.show();
        server_.OnRequest([this](const testhttp::TRecordedRequest& request) {
            const std::string& line = request.RequestLine;
            if (line.find("/sendara/ficha2.php") != std::string::npos) {
                return TReply::Text(demo::SignInReply(DemoSchool()));
            }
            if (line.find("/sendara/facturaDel.php") != std::string::npos) {
                return TReply::Text("%PDF-1.4\n");
            }
            return TReply::Text(package_);
        });
        // Records every overall-progress event where the component fires it,
        // around the window's own handler. Only the worker writes the record
        // while the run lasts; the run's end joins it.
        TZFProgressEvent handler = program_.Flow.Archiver.OnOverallProgress;
        program_.Flow.Archiver.OnOverallProgress =
            [this, handler](TZFBaseArchiver& sender, double progress, TZFProcessOperation operation,
                            TZFProgressPhase phase, bool& cancel) {
                const bool closing = program_.Flow.HTTP.Aborted();
                handler(sender, progress, operation, phase, cancel);
                fired_.push_back({progress, phase, closing, cancel, std::this_thread::get_id()});
                if (afterEvent_) {
                    afterEvent_(progress);
                }
            };
    }

    void SignInAndRun() { SignInAsDemoSchoolAndRun(form_); }

    fs::path Installed(const std::string& relative) const { return installFolder_ / relative; }

    const ScopedHome home_;
    const fs::path installFolder_ = home_.Documents() / "ProgramaSendara23_24";
    const std::thread::id windowThread_ = std::this_thread::get_id();
    testhttp::TTestHttpServer server_;
    std::string package_;
    std::vector<TShownMessage> shown_;
    const ScopedMessageHandler answer_{[this](const TShownMessage& m) { shown_.push_back(m); }};
    TWindowProgram<ProbeWindow> program_{{}, {server_.Url("sendara/"), server_.Url()}};
    ProbeWindow& form_ = program_.Form;
    std::vector<Fired> fired_;
    std::function<void(double progress)> afterEvent_;
};

// Three items of 1.5 MB that do not compress: each is read in two chunks, so
// every item gives progress events between its start and its end.
std::string ThreeLargeItems() {
    std::vector<demo::TZipEntry> entries;
    for (const char* name : {"uno.bin", "dos.bin", "tres.bin"}) {
        entries.push_back({name, ziptest::Incompressible(1'500'000, name[0]), false});
    }
    return demo::WriteZip(entries);
}

TEST_F(ExtractionWorker, TheBarFollowsEveryProgressEventOnTheWindowThreadInOrder) {
    package_ = ThreeLargeItems();
    SignInAndRun();
    ASSERT_TRUE(form_.LabelNota2->isVisible()) << "the run ended on the finished screen";

    ASSERT_FALSE(fired_.empty());
    EXPECT_NE(fired_[0].Thread, windowThread_) << "the component runs on a worker";
    EXPECT_EQ(fired_.front().Progress, 0.0);
    EXPECT_EQ(fired_.back().Progress, 100.0);
    std::vector<int> expected;
    for (const Fired& event : fired_) {
        EXPECT_FALSE(event.Cancel);
        expected.push_back(static_cast<int>(event.Progress));
    }
    std::vector<int> positions;
    for (const ProbeWindow::BarCall& call : form_.ExtractionPositions()) {
        EXPECT_EQ(call.Thread, windowThread_) << "position " << call.Value;
        positions.push_back(call.Value);
    }
    EXPECT_EQ(positions, expected);
    EXPECT_GT(expected.size(), 6u) << "events between the items' starts and ends";
}

// The window closes as the bar shows the first position between the ends;
// the component waits for that before it goes on, so the event after it is
// the next one, and it must stop the run.
TEST_F(ExtractionWorker, ClosingTheWindowStopsTheExtractionAtTheNextProgressEvent) {
    package_ = ThreeLargeItems();
    std::atomic<bool> closed{false};
    form_.OnPosition = [&](int position) {
        const bool extracting = !form_.ExtractionPositions().empty();
        if (!closed && extracting && position > 0 && position < 100) {
            QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
            closed = true;
            closed.notify_all();
        }
    };
    bool waited = false;
    afterEvent_ = [&](double progress) {
        const int position = static_cast<int>(progress); // as the bar shows it
        if (!waited && position > 0 && position < 100) {
            waited = true;
            closed.wait(false);
        }
    };
    SignInAndRun();
    ASSERT_TRUE(closed);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_TRUE(shown_.empty());

    std::size_t first = 0;
    while (first < fired_.size() && !fired_[first].ClosingBefore) {
        ++first;
    }
    ASSERT_LT(first, fired_.size()) << "an event came after the close";
    EXPECT_TRUE(fired_[first].Cancel) << "the next event stops the run";
    for (std::size_t i = first + 1; i < fired_.size(); ++i) {
        EXPECT_EQ(fired_[i].Phase, ppEnd) << "only the run's end event follows";
    }
    EXPECT_FALSE(fs::exists(Installed("tres.bin"))) << "the run stopped before the last item";
    EXPECT_TRUE(fs::exists(Installed("sendara.zip"))) << "the package stays";
}

TEST_F(ExtractionWorker, APasswordAskedFromTheWorkerIsAnsweredOnTheWindowThread) {
    // Made by zip -P (tests/data/README.md).
    package_ = ziptest::ReadFile(std::string(SENDARA_TEST_DATA_DIR) + "/pkware-encrypted.zip");
    form_.PasswordAnswer = "Sendara\xF1"_ansi;
    SignInAndRun();
    ASSERT_FALSE(form_.Questions.empty());
    for (const ProbeWindow::Question& question : form_.Questions) {
        EXPECT_EQ(question.Text, u"password");
        EXPECT_EQ(question.Thread, windowThread_);
    }
    EXPECT_EQ(ReadFileBytes(Installed("one.txt")), std::string(5000, 'a') + "one\n")
        << "the answer reached the component";
    EXPECT_EQ(ReadFileBytes(Installed("two.txt")), "two\n");
    EXPECT_TRUE(form_.LabelNota2->isVisible());
}

TEST_F(ExtractionWorker, AFailureAskedFromTheWorkerIsAnsweredOnTheWindowThread) {
    package_ = ziptest::CorruptItemFirst();
    SignInAndRun();
    ASSERT_EQ(form_.Questions.size(), 1u);
    EXPECT_NE(form_.Questions[0].Text.find(u"Native error: 00008"), std::u16string::npos);
    EXPECT_EQ(form_.Questions[0].Thread, windowThread_);
    EXPECT_FALSE(fs::exists(Installed("roto.txt")));
    EXPECT_EQ(ReadFileBytes(Installed("sano.txt")), "sound") << "Ignore reached the component";
    EXPECT_TRUE(form_.LabelNota2->isVisible());
}

// An exception that leaves the component on the worker ends the run in the
// error box, as it did when the component ran on the window's thread.
TEST_F(ExtractionWorker, AnExceptionFromTheWorkerEndsTheRunInTheErrorBox) {
    package_ = ziptest::CorruptItemFirst();
    form_.FailureThrows = true;
    SignInAndRun();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Kind, TMessageKind::Error);
    EXPECT_EQ(shown_[0].Text, "the dialog could not be shown.");
    EXPECT_TRUE(form_.isVisible()) << "the program stays open";
    EXPECT_FALSE(form_.LabelNota2->isVisible()) << "still the working screen";
    EXPECT_TRUE(fs::exists(Installed("sendara.zip"))) << "the package is not deleted";
    EXPECT_FALSE(fs::exists(Installed("sano.txt")));
}

} // namespace
