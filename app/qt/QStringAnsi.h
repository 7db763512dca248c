#pragma once

// Windows-1252 text <-> QString, for the boundary where the program's 8-bit
// texts meet Qt (widgets, Qt's file and path functions).

#include "platform/AnsiString.h"

#include <QString>

QString AnsiToQString(TAnsiStringView ansi);

// A character outside Windows-1252 becomes '?'.
TAnsiString QStringToAnsi(const QString& text);
