#pragma once

// Reading back what a run left on disk.

#include <filesystem>
#include <set>
#include <string>

std::string ReadFileBytes(const std::filesystem::path& file);

// Every file and folder below root, as paths relative to it ("/" separated,
// folders ending with "/").
std::set<std::string> TreeBelow(const std::filesystem::path& root);

// The text pdftotext reads from a PDF file (UTF-8); empty when it reads none.
std::string PdfText(const std::filesystem::path& pdf);
