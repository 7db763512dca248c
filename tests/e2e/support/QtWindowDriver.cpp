// The Qt window's driver for the shared end-to-end scenarios: QTest's clicks
// and keys on the real widgets, found by their object names, on Qt's
// offscreen platform.
#include "tests/e2e/scenarios/support/WindowDriver.h"

#include "app/qt/Program.h"
#include "app/qt/QStringAnsi.h"
#include "app/qt/WidgetText.h"
#include "tests/e2e/support/RunWatcher.h"
#include "tests/e2e/support/Screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// A look at every turn of the window's events, and at every move of the bar.
class TQtWindowWatch final : public IWindowWatch {
public:
    // Both watchers call the same look_, reached through this object.
    TQtWindowWatch(QProgressBar& bar, std::function<void()> look)
        : look_(std::move(look)), turns_([this] { look_(); }), moves_(bar, [this] { look_(); }) {}

private:
    // Declared before the watchers so that it is built first and destroyed last; their callbacks
    // use it as long as they live.
    std::function<void()> look_;
    RunWatcher turns_;
    BarWatcher moves_;
};

// Drives the form inside a TProgram that it owns. Controls are looked up by their layout name at
// every call, so no widget pointer is kept, and clicks and keys are delivered synchronously: a
// call returns once the handler it set off has returned.
class TQtWindowDriver final : public IWindowDriver {
public:
    TQtWindowDriver(TStartFolders folders, TServiceUrls urls)
        : program_(std::move(folders), std::move(urls)) {}

    TInstallationFlow& Flow() override { return program_.Flow; }

    // Active, so that the keyboard's focus is the window's.
    void Show() override {
        form_.show();
        // A window that does not become active is recorded as a failure, but the scenario goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form_));
    }
    // QTest::keyClick takes ASCII only; every other letter goes as a key
    // event with its text.
    void Type(TControl edit, TAnsiStringView text) override {
        QWidget* widget = Widget(edit);
        for (const QChar letter : AnsiToQString(text)) {
            // The test is on the decoded letter, not the Windows-1252 byte: byte 0x80 becomes
            // U+20AC and takes the other branch, while "d" is U+0064 and goes as an ordinary key.
            if (letter.unicode() < 0x80) {
                QTest::keyClick(widget, letter.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter),
                                    Qt::NoModifier);
            }
        }
    }
    void Click(TControl button) override { QTest::mouseClick(Widget(button), Qt::LeftButton); }
    void PressEnter(TControl edit) override { QTest::keyClick(Widget(edit), Qt::Key_Return); }
    // A look runs on the window's own thread, from a timer or from the bar's signal, so an
    // ordinary click works there, nested inside the running handler.
    void ClickFromALook(TControl button) override { Click(button); }

    bool Visible(TControl control) const override { return Widget(control)->isVisible(); }
    TAnsiString Caption(TControl control) const override {
        return QStringToAnsi(TextOf(Widget(control)));
    }
    // The expected text goes through the conversion that fits the kind of widget before it is
    // compared: labels and captions each have their own, while an edit holds the text as it is,
    // with only the code page changed.
    bool ShowsCaption(TControl control, TAnsiStringView text) const override {
        const QWidget* widget = Widget(control);
        const QString shown = TextOf(widget);
        if (qobject_cast<const QLabel*>(widget)) {
            return shown == LabelText(text);
        }
        if (qobject_cast<const QLineEdit*>(widget)) {
            return shown == AnsiToQString(text);
        }
        return shown == CaptionText(text);
    }
    bool Focused(TControl control) const override {
        // Compares with the application's focus widget, which is null while none of its windows
        // has the focus; the answer is then false for each control.
        return QApplication::focusWidget() == Widget(control);
    }
    bool Bold(TControl control) const override { return Widget(control)->font().bold(); }
    TBarState Bar() const override {
        return {form_.ProgressBar1->value(), form_.ProgressBar1->maximum()};
    }
    TCursor Cursor() const override {
        // Only the application-wide override cursor is looked at, so a cursor set on a single
        // widget does not count. With no override the pointer is null, which means the default.
        const QCursor* cursor = QApplication::overrideCursor();
        if (cursor == nullptr) {
            return TCursor::Default;
        }
        return cursor->shape() == Qt::WaitCursor ? TCursor::Hourglass : TCursor::Other;
    }

    std::unique_ptr<IWindowWatch> Watch(std::function<void()> look) override {
        // The watch refers to this window's bar and must be dropped before the driver; dropping it
        // ends both kinds of look.
        return std::make_unique<TQtWindowWatch>(*form_.ProgressBar1, std::move(look));
    }

    // The view need not end in a null, so its length is passed along. The leading :: reaches the
    // free function, which this member's name would otherwise hide.
    void SaveScreen(std::string_view name) override {
        ::SaveScreen(form_, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    void SaveMessageBox(const TShownMessage& message, std::string_view name) override {
        ::SaveMessageBox(message,
                         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }

private:
    QWidget* Widget(TControl control) const {
        // findChild searches only below the form, so the form itself has to be answered here.
        if (control == TControl::Form1) {
            return const_cast<TForm1*>(&form_);
        }
        const std::string_view name = LayoutOf(control).Name;
        auto* widget = form_.findChild<QWidget*>(
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        // A missing control throws, so callers can use the result without a null check.
        if (widget == nullptr) {
            throw std::logic_error("the window has no control named " + std::string(name));
        }
        return widget;
    }
    // The casts pick the class that holds the text; a widget that is no label, button or line
    // edit, such as the form, answers with its window title.
    static QString TextOf(const QWidget* widget) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            return label->text();
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            return button->text();
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            return edit->text();
        }
        return widget->windowTitle();
    }

    TProgram program_;
    // Refers into program_, so it must stay declared after it: members are initialized in order of
    // declaration.
    TForm1& form_ = program_.Form;
};

} // namespace

std::unique_ptr<IWindowDriver> StartProgram(TStartFolders folders, TServiceUrls urls) {
    return std::make_unique<TQtWindowDriver>(std::move(folders), std::move(urls));
}
