// The windowed forward search finds every signature in file order, also one
// that straddles two windows, and the first-window edge cases.

#include "archive/SignatureSearch.h"
#include "archive/ZFFileStream.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include "tests/common/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct SearchCase {
    const char* Label;
    std::size_t FileSize;
    std::vector<std::int64_t> Hits; // where "PK\3\4" is written
    std::size_t Window;
};

void PrintTo(const SearchCase& row, std::ostream* os) {
    *os << row.Label;
}

const SearchCase SearchCases[] = {
    {"across the first window's end", 200000, {65533, 65534, 131000}, 65535},
    {"at both ends", 70000, {0, 69996}, 65535},
    {"prefix windows", 30000, {9997, 9998, 20000}, 10000},
    {"none", 1000, {}, 65535},
    {"tiny file", 4, {0}, 10000},
};

class SignatureSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(SignatureSearch, FindsEveryHitInOrder) {
    const SearchCase& c = GetParam();
    std::string bytes(c.FileSize, 'x');
    for (std::int64_t hit : c.Hits) {
        bytes.replace(static_cast<size_t>(hit), 4, "PK\x03\x04");
    }
    ziptest::TempDir dir;
    ziptest::WriteFile(dir / "f", bytes);
    TZFFileStream stream((dir / "f").u16string(), TZFFileStream::fmOpenRead);
    TSignatureSearch search(stream, 0x04034B50, c.Window);
    std::vector<std::int64_t> found;
    for (std::int64_t at = search.Find(0); at >= 0; at = search.Find(at + 1)) {
        found.push_back(at);
    }
    // Overlapping hits: "PK\3\4" written at 65533 then 65534 leaves only the later.
    std::vector<std::int64_t> expected;
    for (size_t i = 0; i < c.Hits.size(); ++i) {
        if (i + 1 == c.Hits.size() || c.Hits[i + 1] >= c.Hits[i] + 4) {
            expected.push_back(c.Hits[i]);
        }
    }
    EXPECT_EQ(found, expected);
    // A fresh search from a later start gives the same answer as the cached one.
    if (!expected.empty()) {
        TSignatureSearch fresh(stream, 0x04034B50, c.Window);
        EXPECT_EQ(fresh.Find(expected.back()), expected.back());
        EXPECT_EQ(fresh.Find(expected.back() + 1), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SignatureSearch, testing::ValuesIn(SearchCases),
                         ziptest::NameByLabel());

} // namespace
