#pragma once

#include "tools/demo-service/CustomerTable.h"

#include <string>

namespace demo {

// The reply of ficha2.php for a known school, in Windows-1252: six header
// fields (invoice number, date, price, expenses, a licence count, the download
// gate) and eleven further fields, each a 14-character caption followed by at
// most 50 characters of value; every field ends with "*".
std::string SignInReply(const TDemoCustomer& customer);

// The reply for an identifier or password the service refuses.
inline constexpr std::string_view RefusedReply = "no";

} // namespace demo
