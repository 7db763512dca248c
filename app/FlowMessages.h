#pragma once

// The messages the installation flow gives the person at the screen, by id:
// a window shows each one's text in a message box, a log names it.

#include "platform/AnsiString.h"

#include <string_view>

enum class TFlowMessage {
    PersonName,         // the name of the person responsible is missing or too short
    InvalidIdentifiers, // the identifier or password is not valid, or was refused
    ConnectionFailed,   // a request to the service failed
    PackageProblem,     // the downloaded package is missing, empty or yields nothing
    DiskFull,           // the disk filled up: the installation is not complete
    AnotherRunning,     // another run holds the folder: this one touches nothing
    InvoiceFailed,      // the invoice could not be fetched
    InvoiceSaved,       // the invoice is saved in the installation folder
};

// The message's text; "\r" breaks a line.
TAnsiStringView TextOf(TFlowMessage message);

// The message's name as a log gives it ("PackageProblem", ...).
std::string_view NameOf(TFlowMessage message);
