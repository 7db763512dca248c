#pragma once

// Resources of ActualizarSendara.exe (ActualizarSendara.rc).

// The 32 x 32 picture of the installed program's shortcut: the program's own
// icon and the finished screen's image.
#define IDI_SHORTCUT 1
