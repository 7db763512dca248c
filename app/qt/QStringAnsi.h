#pragma once

// Windows-1252 text <-> QString, for the boundary where the program's 8-bit
// texts meet Qt (widgets, Qt's file and path functions).

#include <QString>
#include <string>
#include <string_view>

QString AnsiToQString(std::string_view ansi);

// A character outside Windows-1252 becomes '?'.
std::string QStringToAnsi(const QString& text);
