#include "service/SignInReply.h"

#include "service/QueryEncoding.h"

#include <array>
#include <optional>
#include <string>

namespace {

constexpr std::size_t HeaderFields = 6;
constexpr std::size_t FurtherSlots = 11;
// Of a further field only characters 15 to 64 count.
constexpr std::size_t FurtherSkip = 14;
constexpr std::size_t FurtherLength = 50;

// Takes the text before the first "*" off the front of the reply, with the
// "*"; nothing when no "*" is left.
std::optional<std::string_view> TakeField(std::string_view& rest) {
    const auto star = rest.find('*');
    if (star == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view field = rest.substr(0, star);
    rest.remove_prefix(star + 1);
    return field;
}

TAnsiString FurtherValue(std::string_view field) {
    if (field.size() <= FurtherSkip) {
        return {};
    }
    return TAnsiStringView(field.substr(FurtherSkip, FurtherLength));
}

} // namespace

void ParseSignInReply(TAnsiStringView reply, TCustomerRecord& customer) {
    std::string_view rest = reply.Bytes();
    const std::array<TAnsiString*, 4> invoiceFields{&customer.InvoiceNumber, &customer.InvoiceDate,
                                                    &customer.Price, &customer.Expenses};
    TAnsiString gate;
    for (std::size_t i = 0; i < HeaderFields; ++i) {
        const auto field = TakeField(rest);
        if (!field) {
            break;
        }
        if (i < invoiceFields.size()) {
            *invoiceFields[i] = TAnsiStringView(*field);
        } else if (i == 5) {
            gate = TAnsiStringView(*field);
        }
    }

    // Fields beyond the last slot are left unread.
    std::array<TAnsiString, FurtherSlots> slots;
    for (TAnsiString& slot : slots) {
        const auto field = TakeField(rest);
        if (!field) {
            break;
        }
        slot = FurtherValue(*field);
    }

    customer.CustomerName = slots[0];
    customer.Address = slots[1];
    customer.Town = DotAsEmpty(slots[2]);
    customer.Province = slots[4];
    customer.TaxNumber = DotAsEmpty(slots[5]);
    customer.DownloadGate = gate;
}
