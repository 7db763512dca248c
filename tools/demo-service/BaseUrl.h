#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace demo {

// The parts of a base URL such as "http://127.0.0.1:18023/sendara/" that the
// service needs to answer under it.
struct TBaseUrl {
    std::uint16_t Port = 0; // 0 when the URL names none
    std::string Path = "/"; // begins and ends with "/"
};

TBaseUrl ParseBaseUrl(std::string_view url);

} // namespace demo
