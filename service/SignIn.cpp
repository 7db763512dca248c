/*
 * Signs a customer in from the panel's fields: it trims and checks them, sends them in one GET
 * request and lets ParseSignInReply fill the customer record from the answer. Each early return
 * leaves the panel open, and it is hidden only after the reply has been parsed.
 */
#include "service/SignIn.h"

#include "service/QueryEncoding.h"
#include "service/ServiceMessages.h"
#include "service/SignInReply.h"
#include "service/TextTrim.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr std::size_t MinPersonName = 8;
constexpr std::size_t PasswordLength = 4;

// Shifts only A to Z, so 'A' (65) becomes 'a' (97) while accented Windows-1252 capitals keep their
// byte.
std::string LowerAsciiCapitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

std::string SignInUrl(std::string_view serviceBaseUrl, const TCustomerRecord& customer,
                      std::string_view person) {
    const std::array<TQueryParam, 3> params{{
        {"id", customer.Identifier, TAccentTable::NotApplied},
        {"clave", customer.Password, TAccentTable::NotApplied},
        {"persona", person, TAccentTable::Applied},
    }};
    return BuildQueryUrl(serviceBaseUrl, "ficha2.php", params);
}

// The reply's body, or nothing when the request failed or was aborted (the
// failure's message already shown).
std::optional<std::string> RequestReply(ISignInPanel& panel, THttpClient& http,
                                        const std::string& url) {
    TMemorySink reply;
    try {
        http.Get(url, reply);
    } catch (const EHttpAborted&) {
        // An abort ends silently, while a failure shows its message here; the caller gets nothing
        // in both cases and so must not add a message.
        return std::nullopt;
    } catch (const EHttpError&) {
        panel.ShowMessage(ConnectionFailedMessage);
        return std::nullopt;
    }
    return reply.Data();
}

} // namespace

void SignIn(ISignInPanel& panel, THttpClient& http, std::string_view serviceBaseUrl,
            TCustomerRecord& customer) {
    const std::string person = Trim(panel.PersonText());
    // The record is overwritten before the checks, so a refused or failed sign-in still leaves the
    // typed identifier and password in it.
    customer.Identifier = Trim(LowerAsciiCapitals(panel.IdentifierText()));
    customer.Password = Trim(panel.PasswordText());

    if (person.size() < MinPersonName) {
        panel.ShowMessage(PersonNameMessage);
        return;
    }
    // The password length is exact and counted after trimming: " 1234 " passes, "12345" does not.
    if (customer.Identifier.empty() || customer.Password.size() != PasswordLength) {
        panel.ShowMessage(InvalidIdentifiersMessage);
        return;
    }

    const auto reply = RequestReply(panel, http, SignInUrl(serviceBaseUrl, customer, person));
    if (!reply) {
        return;
    }
    // A request that succeeds with an empty body is reported like a failed connection.
    if (reply->empty()) {
        panel.ShowMessage(ConnectionFailedMessage);
        return;
    }
    // The match is exact, case and white space included; any other reply that is not empty goes to
    // the parser.
    if (*reply == "no") {
        panel.ShowMessage(InvalidIdentifiersMessage);
        return;
    }
    ParseSignInReply(*reply, customer);
    panel.HidePanel();
}
