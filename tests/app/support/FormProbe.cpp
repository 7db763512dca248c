#include "FormProbe.h"

#include <QWidget>

std::set<QString> ShownControls(const TForm1& form) {
    std::set<QString> shown;
    for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->objectName().isEmpty() && !control->isHidden()) {
            shown.insert(control->objectName());
        }
    }
    return shown;
}

MessageLog::MessageLog()
    : handler_([this](const TShownMessage& message) { shown_.push_back(message); }) {}
