/*
 * Checks the code and the exact text that an EZFException derives from a native number, an
 * optional component and optional arguments. The text is the component's name and a colon if there
 * is a name, then the mapped message, then the native number. A table covers exceptions without
 * arguments, and the single tests cover the empty name, the arguments and the map behind the
 * lookup.
 */
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"

#include "tests/common/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct MessageCase {
    const char* Label;
    int Native;
    bool Named; // raised by a component called "Archiver"
    int ExpectedCode;
    const char* ExpectedMessage;
};

// GoogleTest finds this by its name and prints the label for a failing row instead of its raw
// bytes.
void PrintTo(const MessageCase& row, std::ostream* os) {
    *os << row.Label;
}

// Native numbers are padded with zeros to five characters, the sign included: 13 gives "00013", -1
// gives "000-1", and 123456 is not cut. Numbers outside the map fall back to code 0.
const MessageCase MessageCases[] = {
    {"named", 13, true, 7, "Archiver: Archive is not open - Native error: 00013"},
    {"without component", 59, false, 34,
     "Hashed list of file names is invalid - Native error: 00059"},
    {"zero", 0, true, 0, "Archiver: Unknown error - Native error: 00000"},
    {"negative", -1, true, 0, "Archiver: Unknown error - Native error: 000-1"},
    {"above the map", 63, true, 0, "Archiver: Unknown error - Native error: 00063"},
    {"six digits", 123456, false, 0, "Unknown error - Native error: 123456"},
    {"placeholder kept without args", 12, true, 6,
     "Archiver: File \"%s\" not found - Native error: 00012"},
    {"line break in text", 61, false, 36,
     "File name is too long: \r\n\"%s\" - Native error: 00061"},
    {"text as written", 37, true, 20,
     "Archiver: Archive is open. You should close it beore performing this operation. - Native "
     "error: 00037"},
    {"shared text", 57, false, 27, "Archive is damaged. Open failed - Native error: 00057"},
    {"index", 24, false, 1, "Index out of bounds - Native error: 00024"},
    {"invalid archive", 35, false, 18, "Invalid archive file. - Native error: 00035"},
};

class ZFExceptionMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(ZFExceptionMessage, CarriesNumbersAndExactText) {
    const MessageCase& c = GetParam();
    TZipArchiver archiver;
    archiver.Name = "Archiver";
    const EZFException e(c.Native, c.Named ? &archiver : nullptr);
    EXPECT_EQ(e.NativeError(), c.Native);
    EXPECT_EQ(e.ErrorCode(), c.ExpectedCode);
    EXPECT_STREQ(e.what(), c.ExpectedMessage);
}

INSTANTIATE_TEST_SUITE_P(Table, ZFExceptionMessage, testing::ValuesIn(MessageCases),
                         ziptest::NameByLabel());

TEST(ZFException, EmptyComponentNameGivesNoPrefix) {
    TZipArchiver unnamed;
    EXPECT_STREQ(EZFException(13, &unnamed).what(), "Archive is not open - Native error: 00013");
}

TEST(ZFException, FormatsArgumentsAndIgnoresSurplus) {
    TZipArchiver archiver;
    archiver.Name = "Archiver";
    // The message has one placeholder, so the 7 is dropped. The name goes in as UTF-16 and comes
    // out of what() as UTF-8, with two bytes for the accented letter.
    EXPECT_STREQ(EZFException(12, &archiver, {u"/tmp/caf\u00e9.zip", 7}).what(),
                 "Archiver: File \"/tmp/caf\xC3\xA9.zip\" not found - Native error: 00012");
    EXPECT_STREQ(EZFException(34, nullptr, {5, -3}).what(),
                 "Invalid compressed size, rfs.size = 5, count = -3 - Native error: 00034");
}

TEST(ZFException, MapCoversEveryNativeNumberOnceInOrder) {
    for (int i = 0; i < NativeErrorCount; ++i) {
        // Entry i must hold number i, which rules out gaps and duplicates.
        EXPECT_EQ(NativeErrorMap[static_cast<size_t>(i)].first, i);
        const int code = NativeErrorMap[static_cast<size_t>(i)].second;
        EXPECT_FALSE(ErrorMessages[static_cast<size_t>(code)].empty()) << "native " << i;
    }
    // These codes have no text, so the loop above would fail if a native number were mapped to one
    // of them.
    EXPECT_TRUE(ErrorMessages[38].empty() && ErrorMessages[39].empty() &&
                ErrorMessages[40].empty());
}

} // namespace
