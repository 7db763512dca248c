#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// One school that may download the edition, with the invoice it is given.
// Texts are UTF-8, as in the table file.
struct TDemoCustomer {
    std::string Identifier;
    std::string Password;
    std::string InvoiceNumber;
    std::string InvoiceDate;
    std::string Price;
    std::string Expenses;
    std::string DownloadGate; // empty: the school may sign in but not download
    std::string Name;
    std::string Address;
    std::string Town;
    std::string PostalCode;
    std::string Province;
    std::string TaxNumber;
};

class ECustomerTable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The customers the demo service knows. The built-in table holds one demo
// school; a table file replaces it. File format: UTF-8 text, one customer a
// line, the thirteen fields of TDemoCustomer in order separated by "|";
// blank lines and lines starting with "#" are skipped.
class TCustomerTable {
public:
    static TCustomerTable BuiltIn();
    static TCustomerTable Parse(std::string_view text);
    static TCustomerTable Load(const std::filesystem::path& file);

    const TDemoCustomer* Find(std::string_view identifier, std::string_view password) const;
    const std::vector<TDemoCustomer>& Customers() const { return customers_; }

private:
    std::vector<TDemoCustomer> customers_;
};

} // namespace demo
