/*
 * A timer polls the application's top-level widgets and notes when each visible dialog was first
 * seen. A dialog still up once the limit has passed is described, reported as a failure of the
 * running test and rejected. The list of seen dialogs carries this state from one look to the
 * next.
 */
#include "tests/QtTestMain/UnansweredDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

TUnansweredDialogWatch::TUnansweredDialogWatch(std::chrono::milliseconds limit) : limit_(limit) {
    // The timer runs in every event loop of the window's thread, the dialog's
    // own included.
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    // A dialog's age counts from the first look that finds it, so with looks 100 ms apart it may
    // stay up slightly longer than the limit.
    timer_.start(100);
}

std::string TUnansweredDialogWatch::Describe(const QDialog& dialog) {
    std::string text = "\"" + dialog.windowTitle().toStdString() + "\"";
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
        text += ": " + box->text().toStdString();
        for (const QAbstractButton* button : box->buttons()) {
            text += " [" + button->text().toStdString() + "]";
        }
        return text;
    }
    if (const auto* input = qobject_cast<const QInputDialog*>(&dialog)) {
        return text + ": " + input->labelText().toStdString();
    }
    // For other dialogs the visible, non-empty labels at any depth stand in for the text.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            text += ": " + label->text().toStdString();
        }
    }
    return text;
}

void TUnansweredDialogWatch::Look() {
    const auto now = std::chrono::steady_clock::now();
    // Dropping closed and hidden dialogs first keeps the dereference below off null pointers, and
    // gives a dialog shown again a fresh period.
    std::erase_if(shown_, [](const TShown& s) { return !s.Dialog || !s.Dialog->isVisible(); });
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() &&
            std::none_of(shown_.begin(), shown_.end(),
                         [dialog](const TShown& s) { return s.Dialog == dialog; })) {
            shown_.push_back({dialog, now});
        }
    }
    // Rejecting a dialog leaves its event loop only once this call returns;
    // one that stays up is rejected again at each look, but reported once.
    std::vector<QPointer<QDialog>> overdue;
    for (TShown& s : shown_) {
        if (now - s.Since < limit_) {
            continue;
        }
        if (!s.Reported) {
            s.Reported = true;
            const std::string seen = Describe(*s.Dialog);
            std::cerr << "A dialog that no test answered, rejected after " << limit_.count()
                      << " ms: " << seen << std::endl;
            ADD_FAILURE() << "a dialog that no test answered: " << seen;
        }
        overdue.push_back(s.Dialog);
    }
    // Rejecting can run code that destroys other dialogs, hence the separate list of guarded
    // pointers, each checked before use.
    for (const QPointer<QDialog>& dialog : overdue) {
        if (dialog) {
            dialog->reject();
        }
    }
}
