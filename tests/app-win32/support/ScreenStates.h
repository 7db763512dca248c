#pragma once

// The window's four screens as the installation flow sets them, applied
// through the view: what each screen shows, for tests of how the window
// renders them.

#include "app/InstallationView.h"

enum class TScreen { Welcome, SignIn, Working, Finished };

// From the welcome screen (FormCreate's) to the one asked for, step by step.
void GoToScreen(IInstallationView& view, TScreen screen);
