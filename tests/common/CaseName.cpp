/*
 * Replaces characters one by one, so "a b" and "a-b" both become "a_b".
 */
#include "tests/common/CaseName.h"

#include <cctype>

namespace ziptest {

std::string CaseName(std::string_view label) {
    std::string name(label);
    for (char& ch : name) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

} // namespace ziptest
