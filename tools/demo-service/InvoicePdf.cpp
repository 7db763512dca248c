#include "tools/demo-service/InvoicePdf.h"

#include "platform/CodePages.h"

#include <hpdf.h>
#include <memory>
#include <optional>
#include <stdexcept>

namespace demo {
namespace {

// libharu reports errors through a callback; it must not throw through C code,
// so the first error is kept and checked once the document is written.
struct TPdfError {
    HPDF_STATUS Code = HPDF_OK;
    HPDF_STATUS Detail = 0;
};

// userData is the TPdfError given to HPDF_New. Once Code is set, later errors leave it alone, so
// the exception names the first failure.
void KeepFirstError(HPDF_STATUS code, HPDF_STATUS detail, void* userData) {
    auto* error = static_cast<TPdfError*>(userData);
    if (error->Code == HPDF_OK) {
        *error = TPdfError{code, detail};
    }
}

using TPdfDocument = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, decltype(&HPDF_Free)>;

// Euro amounts as the sign-in gives them ("29,00"); nullopt when not a number.
std::optional<double> Amount(const std::string& text) {
    std::string dotted = text;
    for (char& c : dotted) {
        if (c == ',') {
            c = '.';
        }
    }
    try {
        std::size_t used = 0;
        const double value = std::stod(dotted, &used);
        // stod stops at the first character it cannot use, so the whole text must have been read:
        // "29,00" gives 29, but "1.234,50" has become "1.234.50", of which only "1.234" is read,
        // and is refused.
        return used == dotted.size() ? std::optional(value) : std::nullopt;
    } catch (const std::exception&) {
        // stod throws for text that does not start with a number, the empty text included, and for
        // a value outside the range of double.
        return std::nullopt;
    }
}

TAnsiString Euros(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f \x80", value); // 0x80: the euro sign in Windows-1252
    for (char* c = text; *c; ++c) {
        if (*c == '.') {
            *c = ',';
        }
    }
    return TAnsiString(text);
}

class TInvoicePage {
public:
    TInvoicePage(HPDF_Doc pdf) : page_(HPDF_AddPage(pdf)) {
        HPDF_Page_SetSize(page_, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        regular_ = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
        bold_ = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
        y_ = HPDF_Page_GetHeight(page_) - 72;
    }

    // One line at the left margin, moving down: its Windows-1252 bytes are
    // the WinAnsiEncoding text of the PDF.
    void Line(const TAnsiString& text, bool bold = false, float size = 11) {
        HPDF_Page_BeginText(page_);
        HPDF_Page_SetFontAndSize(page_, bold ? bold_ : regular_, size);
        HPDF_Page_TextOut(page_, 72, y_, text.Bytes().c_str());
        HPDF_Page_EndText(page_);
        y_ -= size * 1.6f;
    }
    void Utf8Line(const std::string& utf8, bool bold = false, float size = 11) {
        Line(codepages::Utf8ToAnsi(utf8), bold, size);
    }
    void Gap() { y_ -= 12; }
    void Rule() {
        HPDF_Page_MoveTo(page_, 72, y_ + 6);
        HPDF_Page_LineTo(page_, 523, y_ + 6);
        HPDF_Page_Stroke(page_);
        y_ -= 10;
    }

private:
    HPDF_Page page_;
    HPDF_Font regular_ = nullptr;
    HPDF_Font bold_ = nullptr;
    float y_ = 0;
};

void WriteCustomer(TInvoicePage& page, const TInvoiceValues& v) {
    page.Utf8Line("Cliente", true);
    page.Utf8Line(v.CustomerName);
    page.Utf8Line(v.Address);
    page.Utf8Line(v.Town + (v.Province.empty() ? "" : " (" + v.Province + ")"));
    if (!v.TaxNumber.empty()) {
        page.Utf8Line("NIF: " + v.TaxNumber);
    }
}

void WriteAmounts(TInvoicePage& page, const TInvoiceValues& v) {
    page.Utf8Line("Concepto", true);
    page.Utf8Line("Programa Sendara, curso 23_24 (licencia de centro)");
    page.Rule();
    const auto price = Amount(v.Price);
    const auto expenses = Amount(v.Expenses);
    page.Utf8Line("Precio: " + (price ? codepages::AnsiToUtf8(Euros(*price)) : v.Price));
    page.Utf8Line("Gastos: " + (expenses ? codepages::AnsiToUtf8(Euros(*expenses)) : v.Expenses));
    if (price && expenses) {
        page.Line("Total: "_ansi + Euros(*price + *expenses), true);
    }
}

std::string SavedBytes(HPDF_Doc pdf) {
    HPDF_SaveToStream(pdf);
    std::string bytes(HPDF_GetStreamSize(pdf), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(pdf);
    // size goes in as the room in the buffer and comes back as the number of bytes read, to which
    // the string is then cut.
    HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
    return bytes;
}

} // namespace

std::string MakeInvoicePdf(const TInvoiceValues& v) {
    // Declared before pdf and so destroyed after it: libharu holds this address for its callback.
    TPdfError error;
    TPdfDocument pdf(HPDF_New(KeepFirstError, &error), &HPDF_Free);
    if (!pdf) {
        throw std::runtime_error("libharu could not create a document");
    }
    HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL);
    HPDF_SetInfoAttr(pdf.get(), HPDF_INFO_TITLE, ("Factura " + v.InvoiceNumber).c_str());

    TInvoicePage page(pdf.get());
    page.Utf8Line("Sendara - Factura", true, 20);
    page.Gap();
    page.Utf8Line("Factura número: " + v.InvoiceNumber);
    page.Utf8Line("Fecha: " + v.InvoiceDate);
    page.Gap();
    WriteCustomer(page, v);
    page.Gap();
    WriteAmounts(page, v);

    std::string bytes = SavedBytes(pdf.get());
    if (error.Code != HPDF_OK) {
        throw std::runtime_error("libharu error " + std::to_string(error.Code) + " (detail " +
                                 std::to_string(error.Detail) + ")");
    }
    return bytes;
}

} // namespace demo
