#include "tools/demo-service/SignInReply.h"

#include "platform/CodePages.h"

#include <array>
#include <string_view>

namespace demo {
namespace {

constexpr std::size_t CaptionWidth = 14; // the program skips these characters
constexpr std::size_t ValueWidth = 50;   // and keeps at most these

// Caption only points at its text, here string literals that live as long as the program; Value
// owns its text because DotWhenEmpty returns a temporary.
struct TFurtherField {
    std::string_view Caption;
    std::string Value;
};

// A value's Windows-1252 bytes, as the reply carries them.
std::string AnsiBytes(std::string_view utf8) {
    return codepages::Utf8ToAnsi(utf8).Bytes();
}

std::string HeaderField(std::string_view utf8) {
    return AnsiBytes(utf8) + '*';
}

std::string FurtherField(const TFurtherField& field) {
    std::string caption = AnsiBytes(field.Caption);
    caption.resize(CaptionWidth, ' ');
    std::string value = AnsiBytes(field.Value);
    if (value.size() > ValueWidth) {
        value.resize(ValueWidth);
    }
    return caption + value + '*';
}

// "." tells the program that the school has no town or no tax number.
std::string DotWhenEmpty(const std::string& value) {
    return value.empty() ? std::string(".") : value;
}

} // namespace

std::string SignInReply(const TDemoCustomer& c) {
    std::string reply = HeaderField(c.InvoiceNumber) + HeaderField(c.InvoiceDate) +
                        HeaderField(c.Price) + HeaderField(c.Expenses) + HeaderField("1") +
                        HeaderField(c.DownloadGate);
    // The count must match the rows: more rows do not compile, and fewer would leave empty
    // elements that go out as 14 blanks and "*".
    const std::array<TFurtherField, 11> further{{
        {"Centro:", c.Name},
        {"Dirección:", c.Address},
        {"Localidad:", DotWhenEmpty(c.Town)},
        {"C. postal:", c.PostalCode},
        {"Provincia:", c.Province},
        {"NIF:", DotWhenEmpty(c.TaxNumber)},
        {"Curso:", "23_24"},
        {"Edición:", "Windows"},
        {"Licencias:", "1"},
        {"Soporte:", "soporte@sendara.example"},
        {"Estado:", "pagado"},
    }};
    for (const TFurtherField& field : further) {
        reply += FurtherField(field);
    }
    return reply;
}

} // namespace demo
