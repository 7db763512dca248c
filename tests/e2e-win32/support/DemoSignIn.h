#pragma once

// What with-demo-service.sh tells the end-to-end tests, and the keys and
// clicks that sign the demo school in on the Win32 window and start the run.

#include "app/win32/MainWindow.h"

#include <cstdint>
#include <string>
#include <string_view>

// A variable of with-demo-service.sh; empty when it did not start the test.
std::string Setting(const char* name);
// The same as Windows-1252 text to type: Windows gives a program its
// environment in the ANSI code page (the demo's credentials are ASCII).
TAnsiString AnsiSetting(const char* name);

// The port of the demo service the variables name; 0 when there is none.
std::uint16_t DemoServicePort();

// How "Bajar Ficheros" is pressed once the inputs are typed.
enum class TPress { EnterInTheNameEdit, TheButton };

// Types Windows-1252 text into an edit key by key, as the keyboard does.
void Type(TForm1& form, HWND edit, TAnsiStringView ansi);

// Presses "Bajar Ficheros": the whole run takes place before this returns.
void Press(TForm1& form, TPress press);

// From the welcome screen: the sign-in screen, the demo school's identifier
// and password and the user's name (Windows-1252) typed in.
void TypeDemoSchool(TForm1& form, TAnsiStringView userName);
