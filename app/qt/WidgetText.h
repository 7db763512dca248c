#pragma once

// Windows-1252 captions on Qt widgets. The program's texts break lines with
// "\r" (or "\r\n"), as Windows draws them; Qt breaks them at "\n".

#include "platform/AnsiString.h"

#include <QString>

class QAbstractButton;
class QLabel;

QString WithLineBreaks(QString text);

// A Windows-1252 caption as a button shows it.
QString CaptionText(TAnsiStringView text);

// A Windows-1252 caption as a label shows it. Windows centres a line with its
// trailing blanks and Qt without, so those blanks become no-break spaces,
// which Qt measures; the texts' blanks were set for that centring.
QString LabelText(TAnsiStringView text);

void SetCaption(QLabel* label, TAnsiStringView text);
void SetCaption(QAbstractButton* button, TAnsiStringView text);
