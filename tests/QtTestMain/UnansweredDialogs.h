#pragma once

// A dialog that no test answers would wait for a person until CTest's limit.
// While this object lives, a dialog still shown after the limit fails the
// running test with its caption and text, and is then rejected, so that the
// call that showed it returns and the program goes on. Tests that expect a
// box answer it within milliseconds; the limit leaves room for a busy machine.
//
//   QApplication app(argc, argv);
//   const TUnansweredDialogWatch watch;   // before RUN_ALL_TESTS()

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

class TUnansweredDialogWatch {
public:
    static constexpr std::chrono::seconds DefaultLimit{10};

    explicit TUnansweredDialogWatch(std::chrono::milliseconds limit = DefaultLimit);
    TUnansweredDialogWatch(const TUnansweredDialogWatch&) = delete;
    TUnansweredDialogWatch& operator=(const TUnansweredDialogWatch&) = delete;

    // What a person would read on the dialog: its caption, text and buttons.
    static std::string Describe(const QDialog& dialog);

private:
    struct TShown {
        QPointer<QDialog> Dialog;
        std::chrono::steady_clock::time_point Since;
        bool Reported = false;
    };

    void Look();

    std::chrono::milliseconds limit_;
    std::vector<TShown> shown_;
    QTimer timer_;
};
