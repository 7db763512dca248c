/*
 * Writes one line to a new or emptied file and sorts errors into a full disk or another failure.
 * Creation reports by exception, writing by error code and closing through errno; all end in
 * OutcomeOf.
 */
#include "platform/TextLineFile.h"

#include "platform/FileHandle.h"

#include <cerrno>
#include <string>
#include <system_error>

namespace {

TWriteLineOutcome OutcomeOf(int error) {
    return error == ENOSPC || error == EDQUOT ? TWriteLineOutcome::DiskFull
                                              : TWriteLineOutcome::Failed;
}

} // namespace

TWriteLineOutcome WriteTextLine(std::u16string_view path, std::string_view line) {
    platform::TFileHandle file;
    try {
        file = platform::CreateFileForWriting(path);
    } catch (const std::system_error& error) {
        return OutcomeOf(error.code().value());
    }
    const std::string text = std::string(line) + "\r\n";
    const std::error_code writeError = file.WriteAll(text);
    // A delayed write error shows up on close.
    if (!file.Close() && !writeError) {
        return OutcomeOf(errno);
    }
    // A write error outranks one from closing, as it came first.
    return writeError ? OutcomeOf(writeError.value()) : TWriteLineOutcome::Written;
}
