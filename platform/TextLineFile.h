#pragma once

#include <string>
#include <string_view>

enum class TWriteLineOutcome {
    Written,
    DiskFull, // the disk (or the user's quota) had no room for the line
    Failed,   // anything else: a missing folder, no permission
};

// Creates the text file at the path, or cuts an existing one to
// nothing, writes the line followed by a carriage return and a line feed, and
// closes the file, whatever the write did, before it returns. Nothing is
// raised when that fails: the file is then missing or incomplete, and the
// caller decides from the outcome whether to go on. A full disk met by any of
// the three steps is DiskFull, whatever another step's reason.
TWriteLineOutcome WriteTextLine(std::u16string_view path, std::string_view line);
