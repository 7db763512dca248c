#pragma once

#include <string_view>

// Creates the text file at the path (Windows-1252), or cuts an existing one to
// nothing, and writes the line followed by a carriage return and a line feed.
// Nothing is reported when that fails (a missing folder, no permission, a full
// disk): the file is then missing or incomplete and the caller goes on.
void WriteTextLine(std::string_view path, std::string_view line);
