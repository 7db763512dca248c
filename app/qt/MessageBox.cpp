// The Qt window's box for every message, and the program's title.
#include "app/MessageBoxes.h"
#include "app/qt/WidgetText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

void ShowMessageBox(const TShownMessage& message) {
    const auto icon =
        message.Kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    // No parent: the box is centred on the screen and modal for the application.
    QMessageBox box(icon, QString::fromStdString(message.Caption),
                    WithLineBreaks(QString::fromStdString(message.Text)), QMessageBox::Ok);
    // Item names and the service's texts reach these boxes: never rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::string ApplicationTitle() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}
