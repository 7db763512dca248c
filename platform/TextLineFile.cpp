#include "platform/TextLineFile.h"

#include "platform/FileHandle.h"

#include <string>
#include <system_error>

namespace {

TWriteLineOutcome OutcomeOf(std::error_code writeReason, std::error_code closeReason) {
    if (platform::IsDiskFull(writeReason) || platform::IsDiskFull(closeReason)) {
        return TWriteLineOutcome::DiskFull;
    }
    return writeReason || closeReason ? TWriteLineOutcome::Failed : TWriteLineOutcome::Written;
}

} // namespace

// The close comes before the outcome is decided: a full disk that only the
// close reports (a delayed write error, as network shares give) counts as
// much as one the write met.
TWriteLineOutcome WriteTextLine(std::u16string_view path, std::string_view line) {
    platform::TFileHandle file;
    try {
        file = platform::CreateFileForWriting(path);
    } catch (const std::system_error& error) {
        return OutcomeOf(error.code(), {});
    }
    const std::error_code writeReason = file.WriteAll(std::string(line) + "\r\n");
    const std::error_code closeReason = file.CloseWithReason();
    return OutcomeOf(writeReason, closeReason);
}
