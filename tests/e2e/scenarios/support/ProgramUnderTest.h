#pragma once

// What each end-to-end test program gives the scenarios besides its window's
// driver (WindowDriver.h): the demo download service, a user's folders, and
// the checks of a finished installation that only its platform can make.
// Defined beside each program: tests/e2e/support/QtProgramSide.cpp (Linux)
// and tests/e2e-win32/support/Win32ProgramSide.cpp (Windows, under Wine).

#include "app/FormHandlers.h"
#include "service/ServiceUrls.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The real demo download service, a Linux program on loopback.
class IDemoService {
public:
    virtual ~IDemoService() = default;

    virtual std::uint16_t Port() const = 0;
    // The program's two base URLs on it.
    virtual TServiceUrls Urls() const = 0;
    // The demo school's.
    virtual TAnsiString Identifier() const = 0;
    virtual TAnsiString Password() const = 0;
    // The package it serves, byte for byte.
    virtual const std::string& Package() const = 0;
    // The package installed whole in the folder: every item but the left-out
    // ".dll" files with its bytes, the folders that hold them, the invoice and
    // the marker, and nothing else (no package file, no resume note).
    virtual void ExpectInstalled(const std::filesystem::path& installFolder) const = 0;
};

enum class TServiceSpeed {
    AsFastAsItGoes,
    // So that the download spans many progress events, as on a real line.
    Slowed,
};

// A service for the test (the Win32 program's is one for the whole program,
// slowed, which with-demo-service.sh started); nullptr when there is none.
std::unique_ptr<IDemoService> StartDemoService(TServiceSpeed speed);

// Why a scenario without a service is skipped.
inline constexpr std::string_view NoDemoService =
    "no demo service: configure the Windows build with "
    "-DSENDARA_DEMO_SERVICE=<Linux build>/bin/sendara-demo-service (scripts/test-all.sh does)";

// A user's folders, fresh for one test.
class IUserFolders {
public:
    virtual ~IUserFolders() = default;

    virtual std::filesystem::path Documents() const = 0;
    virtual std::filesystem::path Desktop() const = 0;
    // What the program is given: the system's folders, or these given straight.
    virtual TStartFolders Start() const = 0;

    std::filesystem::path InstallFolder() const { return Documents() / "ProgramaSendara23_24"; }
};

// A user whose folders' names are in one script.
struct TUserNames {
    const char16_t* User;      // the user's own folder
    const char16_t* Documents; // inside it
    const char16_t* Desktop;   // inside it
};

// A new user's folders (the Win32 program gives them to the program
// straight, leaving the shell's as they are for the programs beside it).
std::unique_ptr<IUserFolders> FreshUser();
// Folders named so, that the program asks the system for, as it does on a
// school's machine (Linux: the user's user-dirs.dirs; Windows: the shell's
// folders in the registry).
std::unique_ptr<IUserFolders> FreshUser(const TUserNames& names);

// The desktop's shortcut to the installed program (Linux: a desktop entry;
// Windows: a shell link).
void ExpectShortcutToTheProgram(const IUserFolders& folders);
// The demo school's invoice as a PDF reader shows it, where the platform has
// one (Linux: pdftotext; none under Wine).
void ExpectInvoiceReads(const std::filesystem::path& pdf);
