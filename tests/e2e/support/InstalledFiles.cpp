/*
 * Compares an install folder with the demo package's own item table. The check builds the set of
 * paths that should exist while it compares each item's bytes, completes it with parent folders,
 * and then matches it against the whole tree, so both missing and surplus files fail.
 */
#include "tests/e2e/support/InstalledFiles.h"

#include "tools/demo-service/DemoPackage.h"

#include <QProcess>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

std::string ReadFileBytes(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string PdfText(const fs::path& pdf) {
    QProcess reader;
    reader.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    // A reader that fails to start, runs over 60 seconds or exits with an error yields empty text.
    if (!reader.waitForFinished(60'000) || reader.exitCode() != 0) {
        return {};
    }
    return reader.readAllStandardOutput().toStdString();
}

void ExpectInstalledDemoPackage(const fs::path& installFolder) {
    std::set<std::string> expected{"Factura23_24.pdf", "sendara23_24/actualiza"};
    for (const demo::TDemoItem& item : demo::DemoPackageItems()) {
        const fs::path installed = installFolder / item.InstalledPath;
        if (item.InstalledPath.ends_with(".dll")) {
            EXPECT_FALSE(fs::exists(installed)) << item.InstalledPath << " is left out";
            continue;
        }
        expected.insert(item.InstalledPath);
        if (item.InstalledPath.ends_with('/')) {
            EXPECT_TRUE(fs::is_directory(installed)) << item.InstalledPath;
        } else {
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files' bytes.
            EXPECT_TRUE(ReadFileBytes(installed) == item.Entry.Data)
                << item.InstalledPath << " differs from the package's item";
        }
    }
    // The folders of the installed items; none is made for left-out ones alone.
    for (const std::string& item : std::set<std::string>(expected)) {
        // Each prefix up to a slash is a folder: "sendara23_24/actualiza" adds "sendara23_24/".
        // The outer loop walks a copy because this one inserts into expected.
        for (std::size_t slash = item.find('/'); slash != std::string::npos;
             slash = item.find('/', slash + 1)) {
            expected.insert(item.substr(0, slash + 1));
        }
    }
    EXPECT_EQ(TreeBelow(installFolder), expected) << "no package file, nothing else";
    EXPECT_EQ(ReadFileBytes(installFolder / "sendara23_24/actualiza"), "\r\n");
}
