#pragma once

// Windows-1252 captions on Qt widgets. The program's texts break lines with
// "\r" (or "\r\n"), as Windows draws them; Qt breaks them at "\n".

#include <QString>
#include <string_view>

class QAbstractButton;
class QLabel;

QString WithLineBreaks(QString text);

// A Windows-1252 caption as a button shows it.
QString CaptionText(std::string_view ansi);

// A Windows-1252 caption as a label shows it. Windows centres a line with its
// trailing blanks and Qt without, so those blanks become no-break spaces,
// which Qt measures; the texts' blanks were set for that centring.
QString LabelText(std::string_view ansi);

void SetCaption(QLabel* label, std::string_view ansi);
void SetCaption(QAbstractButton* button, std::string_view ansi);
