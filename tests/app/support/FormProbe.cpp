/*
 * Reads the state of live widgets for the tests by searching the window's child objects, and
 * changes nothing.
 */
#include "FormProbe.h"

#include <QLabel>
#include <QWidget>

std::set<QString> ShownControls(const TForm1& form) {
    std::set<QString> shown;
    for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() is the control's own state, so a control can count as shown while the window
        // itself is not.
        if (!control->objectName().isEmpty() && !control->isHidden()) {
            shown.insert(control->objectName());
        }
    }
    return shown;
}

bool ShowsAsPlainText(const QWidget& dialog, const QString& text) {
    bool found = false;
    // Each label with this text must be plain: one rich match fails the dialog, and no match gives
    // false.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == text) {
            found = true;
            if (label->textFormat() != Qt::PlainText) {
                return false;
            }
        }
    }
    return found;
}
