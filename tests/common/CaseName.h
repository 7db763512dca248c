#pragma once

// Names for the rows of table-driven tests, made from each row's label:
// letters and digits stay, everything else becomes "_".

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ziptest {

std::string CaseName(std::string_view label);

// For INSTANTIATE_TEST_SUITE_P over rows that have a `label` member.
struct NameByLabel {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return CaseName(info.param.Label);
    }
};

} // namespace ziptest
