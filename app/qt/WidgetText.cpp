/*
 * Turns Windows-1252 captions into the text Qt draws, in steps that build on each other: decoding,
 * line breaks and, for labels, trailing blanks.
 */
#include "app/qt/WidgetText.h"

#include "app/qt/QStringAnsi.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>

QString WithLineBreaks(QString text) {
    // The pair goes first; otherwise "\r\n" would end as two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

QString CaptionText(TAnsiStringView text) {
    return WithLineBreaks(AnsiToQString(text));
}

QString LabelText(TAnsiStringView text) {
    QStringList lines = CaptionText(text).split(QChar(u'\n'));
    for (QString& line : lines) {
        // Stops at the first non-blank from the end, so blanks inside or before the words can
        // still wrap.
        for (qsizetype i = line.size() - 1; i >= 0 && line[i] == QChar(u' '); --i) {
            line[i] = QChar(0x00A0);
        }
    }
    return lines.join(QChar(u'\n'));
}

void SetCaption(QLabel* label, TAnsiStringView text) {
    label->setText(LabelText(text));
}

void SetCaption(QAbstractButton* button, TAnsiStringView text) {
    button->setText(CaptionText(text));
}
