#include "tests/e2e/support/InstalledFiles.h"

#include <QProcess>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string PdfText(const fs::path& pdf) {
    QProcess reader;
    reader.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    if (!reader.waitForFinished(60'000) || reader.exitCode() != 0) {
        return {};
    }
    return reader.readAllStandardOutput().toStdString();
}
