#include "service/SignIn.h"

#include "service/QueryEncoding.h"
#include "service/SignInReply.h"
#include "service/TextTrim.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t MinPersonName = 8;
constexpr std::size_t PasswordLength = 4;

TAnsiString LowerAsciiCapitals(TAnsiStringView ansi) {
    std::string text(ansi.Bytes());
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return TAnsiString(std::move(text));
}

std::string SignInUrl(std::string_view serviceBaseUrl, const TCustomerRecord& customer,
                      TAnsiStringView person) {
    const std::array<TQueryParam, 3> params{{
        {"id", customer.Identifier, TAccentTable::NotApplied},
        {"clave", customer.Password, TAccentTable::NotApplied},
        {"persona", person, TAccentTable::Applied},
    }};
    return BuildQueryUrl(serviceBaseUrl, "ficha2.php", params);
}

// The reply's body, or the outcome of a request that failed or was aborted.
TSignInOutcome RequestReply(THttpClient& http, const std::string& url, TAnsiString& reply) {
    TMemorySink body;
    try {
        http.Get(url, body);
    } catch (const EHttpAborted&) {
        return TSignInOutcome::Aborted;
    } catch (const EHttpError&) {
        return TSignInOutcome::ConnectionFailed;
    }
    reply = TAnsiString(body.Data()); // the service answers in Windows-1252
    return TSignInOutcome::Accepted;
}

} // namespace

TSignInOutcome SignIn(const TSignInInputs& inputs, THttpClient& http,
                      std::string_view serviceBaseUrl, TCustomerRecord& customer) {
    const TAnsiString person = Trim(inputs.Person);
    customer.Identifier = Trim(LowerAsciiCapitals(inputs.Identifier));
    customer.Password = Trim(inputs.Password);

    if (person.size() < MinPersonName) {
        return TSignInOutcome::PersonNameTooShort;
    }
    if (customer.Identifier.empty() || customer.Password.size() != PasswordLength) {
        return TSignInOutcome::InvalidIdentifiers;
    }

    TAnsiString reply;
    const TSignInOutcome sent =
        RequestReply(http, SignInUrl(serviceBaseUrl, customer, person), reply);
    if (sent != TSignInOutcome::Accepted) {
        return sent;
    }
    if (reply.empty()) {
        return TSignInOutcome::ConnectionFailed;
    }
    if (reply == "no"_ansi) {
        return TSignInOutcome::Refused;
    }
    ParseSignInReply(reply, customer);
    return TSignInOutcome::Accepted;
}
