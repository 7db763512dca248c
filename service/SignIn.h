#pragma once

// The customer sign-in: checks the three inputs, asks the service's
// "ficha2.php" and fills the customer record from its reply. It shows
// nothing itself: the outcome says which message, if any, the caller shows.

#include "service/CustomerRecord.h"
#include "service/HttpClient.h"

#include "platform/AnsiString.h"

#include <string_view>

// What the person typed into the sign-in panel.
struct TSignInInputs {
    TAnsiString Identifier;
    TAnsiString Password;
    TAnsiString Person; // the full name of the person responsible for the download
};

enum class TSignInOutcome {
    Accepted,           // the reply is in the record
    PersonNameTooShort, // nothing was sent
    InvalidIdentifiers, // nothing was sent: the identifier or the password is not valid
    Refused,            // the service answered "no"
    ConnectionFailed,   // the request failed, or the reply was empty
    Aborted,            // the client was aborted (the program is closing)
};

// Stores the identifier (A-Z lowered, then trimmed) and the password
// (trimmed) in customer at once; sends the request only when the inputs are
// valid, and parses an accepted reply into customer. Runs on any thread: it
// touches nothing but its arguments.
TSignInOutcome SignIn(const TSignInInputs& inputs, THttpClient& http,
                      std::string_view serviceBaseUrl, TCustomerRecord& customer);
