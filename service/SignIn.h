#pragma once

// The customer sign-in: reads the sign-in panel, checks the inputs, asks the
// service's "ficha2.php" and fills the customer record from its reply.

#include "service/CustomerRecord.h"
#include "service/HttpClient.h"

#include <string>
#include <string_view>

// What the sign-in needs of the window. Texts are Windows-1252.
class ISignInPanel {
public:
    virtual ~ISignInPanel() = default;
    virtual std::string IdentifierText() const = 0;
    virtual std::string PasswordText() const = 0;
    virtual std::string PersonText() const = 0;
    // A modal message; returns when the user has closed it.
    virtual void ShowMessage(std::string_view text) = 0;
    virtual void HidePanel() = 0;
};

// Stores the identifier (A-Z lowered, then trimmed) and the password
// (trimmed) in customer at once, shows a message and stops when an input is
// not valid or the request fails or is refused; otherwise parses the reply
// into customer and hides the panel. Shows nothing when the request was
// aborted because the program is closing.
void SignIn(ISignInPanel& panel, THttpClient& http, std::string_view serviceBaseUrl,
            TCustomerRecord& customer);
