/*
 * Reads the customer table from text or a file and looks up customers by their credentials. Load
 * reads the whole file and hands it to Parse, which splits each data line, checks it and only then
 * turns it into a TDemoCustomer. The first bad line throws ECustomerTable with its line number, so
 * a caller gets a complete table or none.
 */
#include "tools/demo-service/CustomerTable.h"

#include <fstream>
#include <sstream>

namespace demo {
namespace {

constexpr std::size_t FieldCount = 13;

// Yields one field more than there are bars, keeping empty ones: "a||b" gives "a", "" and "b".
// When no bar is left, the oversized count makes substr take the rest of the line.
std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.emplace_back(line.substr(start, bar - start));
        if (bar == std::string_view::npos) {
            return fields;
        }
        start = bar + 1;
    }
}

// Fields are matched to members purely by position, so a change of order in TDemoCustomer must be
// made in the table files too. CheckLine has to run first, since the indexes are not checked here.
TDemoCustomer CustomerFromFields(std::vector<std::string> f) {
    return TDemoCustomer{std::move(f[0]), std::move(f[1]), std::move(f[2]),  std::move(f[3]),
                         std::move(f[4]), std::move(f[5]), std::move(f[6]),  std::move(f[7]),
                         std::move(f[8]), std::move(f[9]), std::move(f[10]), std::move(f[11]),
                         std::move(f[12])};
}

// A "*" would end a field of the sign-in reply early.
void CheckLine(const std::vector<std::string>& fields, int lineNumber) {
    const std::string where = "customer table, line " + std::to_string(lineNumber) + ": ";
    if (fields.size() != FieldCount) {
        throw ECustomerTable(where + "expected " + std::to_string(FieldCount) +
                             " fields separated by |, found " + std::to_string(fields.size()));
    }
    for (const std::string& field : fields) {
        if (field.find('*') != std::string::npos) {
            throw ECustomerTable(where + "a field contains \"*\"");
        }
    }
    // A query without these values is looked up with empty strings, which must not match a
    // customer.
    if (fields[0].empty() || fields[1].empty()) {
        throw ECustomerTable(where + "identifier and password must not be empty");
    }
}

} // namespace

TCustomerTable TCustomerTable::BuiltIn() {
    TCustomerTable table;
    table.customers_.push_back(TDemoCustomer{"demo", "sd24", "2324-0001", "01/09/2023", "29,00",
                                             "0,00", "si", "Colegio Público San José de Calasanz",
                                             "Calle Mayor, 1", "Alcalá de Henares", "28801",
                                             "Madrid", "Q2800000J"});
    return table;
}

TCustomerTable TCustomerTable::Parse(std::string_view text) {
    TCustomerTable table;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Skipped lines count as well, so the number in an error is the one an editor shows.
        ++lineNumber;
        // Removing the carriage return first lets a blank line of a CRLF file count as blank and
        // keeps it out of the last field.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> fields = SplitFields(line);
        CheckLine(fields, lineNumber);
        table.customers_.push_back(CustomerFromFields(std::move(fields)));
    }
    return table;
}

TCustomerTable TCustomerTable::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ECustomerTable("cannot read the customer table " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

// The result points into customers_ and is valid only while the table exists unchanged; null means
// that no customer has both values.
const TDemoCustomer* TCustomerTable::Find(std::string_view identifier,
                                          std::string_view password) const {
    for (const TDemoCustomer& customer : customers_) {
        if (customer.Identifier == identifier && customer.Password == password) {
            return &customer;
        }
    }
    return nullptr;
}

} // namespace demo
