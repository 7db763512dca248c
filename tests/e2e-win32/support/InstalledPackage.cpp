/*
 * Works out from the extracted items which tree an installation should leave, compares the names,
 * then the bytes of the files that both sides have.
 */
#include "support/InstalledPackage.h"

#include "tests/common/FileTree.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> ExpectedTree(const fs::path& items) {
    std::set<std::string> expected{"Factura23_24.pdf", "sendara23_24/actualiza"};
    for (const std::string& item : TreeBelow(items)) {
        if (!item.ends_with('/') && !item.ends_with(".dll")) {
            expected.insert(item);
        }
    }
    // Each slash yields a folder entry: "a/b/c.txt" adds "a/" and "a/b/". A folder holding nothing
    // but DLLs is therefore not expected.
    for (const std::string& item : std::set<std::string>(expected)) {
        for (std::size_t slash = item.find('/'); slash != std::string::npos;
             slash = item.find('/', slash + 1)) {
            expected.insert(item.substr(0, slash + 1));
        }
    }
    return expected;
}

fs::path Utf8Path(const std::string& relative) {
    // On Windows a path made from plain char is read in the ANSI code page; char8_t marks the
    // bytes as UTF-8.
    return fs::path(std::u8string(relative.begin(), relative.end()));
}

} // namespace

void ExpectInstalledPackage(const fs::path& installFolder, const fs::path& items) {
    const std::set<std::string> expected = ExpectedTree(items);
    EXPECT_EQ(TreeBelow(installFolder), expected) << "no package file, nothing else";
    for (const std::string& item : expected) {
        // An expected file with no counterpart among the items, such as the invoice, has nothing
        // to be compared with.
        if (item.ends_with('/') || !fs::exists(items / Utf8Path(item))) {
            continue;
        }
        EXPECT_TRUE(ziptest::ReadFile(installFolder / Utf8Path(item)) ==
                    ziptest::ReadFile(items / Utf8Path(item)))
            << item << " differs from the package's item";
    }
    EXPECT_EQ(ziptest::ReadFile(installFolder / "sendara23_24/actualiza"), "\r\n");
}
