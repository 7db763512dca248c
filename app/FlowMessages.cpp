/*
 * Turns a message id into the text for the person at the screen and into a fixed name for a log.
 * The two switches are independent and keep no state, so a new message needs a case in both.
 */
#include "app/FlowMessages.h"

#include "app/InstallationTexts.h"
#include "service/ServiceMessages.h"

// With no default case, a compiler that checks switches over enums can point out a message left
// without a text.
TAnsiStringView TextOf(TFlowMessage message) {
    switch (message) {
    case TFlowMessage::PersonName:
        return PersonNameMessage;
    case TFlowMessage::InvalidIdentifiers:
        return InvalidIdentifiersMessage;
    case TFlowMessage::ConnectionFailed:
        return ConnectionFailedMessage;
    case TFlowMessage::PackageProblem:
        return texts::PackageProblem;
    case TFlowMessage::DiskFull:
        return texts::DiskFull;
    case TFlowMessage::AnotherRunning:
        return texts::AnotherRunning;
    case TFlowMessage::InvoiceFailed:
        return texts::InvoiceFailed;
    case TFlowMessage::InvoiceSaved:
        return texts::InvoiceSaved;
    }
    // Reached only by a value outside the enumerators; the caller then gets an empty text.
    return {};
}

std::string_view NameOf(TFlowMessage message) {
    switch (message) {
    case TFlowMessage::PersonName:
        return "PersonName";
    case TFlowMessage::InvalidIdentifiers:
        return "InvalidIdentifiers";
    case TFlowMessage::ConnectionFailed:
        return "ConnectionFailed";
    case TFlowMessage::PackageProblem:
        return "PackageProblem";
    case TFlowMessage::DiskFull:
        return "DiskFull";
    case TFlowMessage::AnotherRunning:
        return "AnotherRunning";
    case TFlowMessage::InvoiceFailed:
        return "InvoiceFailed";
    case TFlowMessage::InvoiceSaved:
        return "InvoiceSaved";
    }
    // A value without a case still gives a log something printable.
    return "?";
}
