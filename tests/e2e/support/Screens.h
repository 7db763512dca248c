#pragma once

// PNG pictures of what the window shows, saved under the build's screens
// folder so that a person can look at every screen of a run.

#include <QString>

class QWidget;
struct TShownMessage;

// Saves the widget as <screens>/<name>.png.
void SaveScreen(QWidget& widget, const QString& name);

// Saves a message box with the message's text as Qt would show it.
void SaveMessageBox(const TShownMessage& message, const QString& name);
