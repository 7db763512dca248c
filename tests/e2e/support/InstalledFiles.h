#pragma once

// Reading back what a run left on disk.

#include "tests/common/FileTree.h"

#include <filesystem>
#include <string>

std::string ReadFileBytes(const std::filesystem::path& file);

// The text pdftotext reads from a PDF file (UTF-8); empty when it reads none.
std::string PdfText(const std::filesystem::path& pdf);

// The demo package installed whole: every item but the left-out .dll files
// with its bytes, the invoice and the marker, and nothing else (no package
// file, no resume note).
void ExpectInstalledDemoPackage(const std::filesystem::path& installFolder);
