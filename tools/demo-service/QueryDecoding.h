#pragma once

#include <map>
#include <string>
#include <string_view>

namespace demo {

// Query values decoded the way a PHP script sees them in $_GET: "+" is a space,
// "%XX" is the byte XX (a "%" without two hex digits stays as it is), and a
// later parameter of the same name replaces an earlier one.
std::string UrlDecode(std::string_view text);

using TQueryValues = std::map<std::string, std::string>;
TQueryValues ParseQuery(std::string_view query);

} // namespace demo
