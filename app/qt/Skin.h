#pragma once

#include <QString>

// The window's skin: a Qt style sheet compiled into the program. It shapes
// surfaces and borders only; fonts and text colours stay the controls' own.
QString SkinStyleSheet();
