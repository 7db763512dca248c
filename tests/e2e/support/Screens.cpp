/*
 * Renders widgets to PNG files in the screens folder; a message box is rebuilt from its recorded
 * message and then goes through the same path as a window.
 */
#include "tests/e2e/support/Screens.h"

#include "app/MessageBoxes.h"
#include "app/qt/WidgetText.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

namespace {

QString ScreenPath(const QString& name) {
    QDir().mkpath(QStringLiteral(SENDARA_SCREENS_DIR));
    return QStringLiteral(SENDARA_SCREENS_DIR "/") + name + QStringLiteral(".png");
}

} // namespace

void SaveScreen(QWidget& widget, const QString& name) {
    // Lets pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    widget.grab().save(ScreenPath(name));
}

void SaveMessageBox(const TShownMessage& message, const QString& name) {
    const auto icon =
        message.Kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromStdString(message.Caption),
                    WithLineBreaks(QString::fromStdString(message.Text)), QMessageBox::Ok);
    // Keeps Qt from reading markup into the message.
    box.setTextFormat(Qt::PlainText);
    // Unlike exec(), show() does not wait for an answer.
    box.show();
    SaveScreen(box, name);
}
