/*
 * Turns Windows-1252 captions into Qt text in steps: decoding, then line breaks, then, for labels
 * alone, trailing blanks.
 */
#include "app/qt/WidgetText.h"

#include "app/qt/QStringAnsi.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>

QString WithLineBreaks(QString text) {
    // The pair goes first: replacing "\r" alone beforehand would turn each "\r\n" into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

QString CaptionText(std::string_view ansi) {
    return WithLineBreaks(AnsiToQString(ansi));
}

QString LabelText(std::string_view ansi) {
    QStringList lines = CaptionText(ansi).split(QChar(u'\n'));
    for (QString& line : lines) {
        // Stops at the first character that is not a blank, so blanks between words stay ordinary
        // ones.
        for (qsizetype i = line.size() - 1; i >= 0 && line[i] == QChar(u' '); --i) {
            line[i] = QChar(0x00A0);
        }
    }
    return lines.join(QChar(u'\n'));
}

void SetCaption(QLabel* label, std::string_view ansi) {
    label->setText(LabelText(ansi));
}

void SetCaption(QAbstractButton* button, std::string_view ansi) {
    button->setText(CaptionText(ansi));
}
