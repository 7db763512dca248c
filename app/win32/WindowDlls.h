#pragma once

// The functions of comctl32 (the common controls, subclassing), msimg32
// (gradients) and uxtheme (theme-free drawing) that the window calls, taken
// from System32 on first use (platform/SystemDllWindows.h).

#include "platform/SystemDllWindows.h"

#include <commctrl.h>
#include <uxtheme.h>

struct TComctl32 {
    platform::TSystemDll Dll{L"comctl32.dll"};
    SENDARA_DLL_FUNCTION(InitCommonControlsEx);
    SENDARA_DLL_FUNCTION(SetWindowSubclass);
    SENDARA_DLL_FUNCTION(DefSubclassProc);
};

struct TMsimg32 {
    platform::TSystemDll Dll{L"msimg32.dll"};
    SENDARA_DLL_FUNCTION(GradientFill);
};

struct TUxtheme {
    platform::TSystemDll Dll{L"uxtheme.dll"};
    SENDARA_DLL_FUNCTION(SetWindowTheme);
};

// Bound once for the process; std::system_error when the DLL or one of its
// functions is missing.
const TComctl32& Comctl32();
const TMsimg32& Msimg32();
const TUxtheme& Uxtheme();
