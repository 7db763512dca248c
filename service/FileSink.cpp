/*
 * Keeps the file's position and length_ in step, so that Length can serve as the offset a resumed
 * download asks for. Both constructors and Restart leave the position at length_, and Write moves
 * the two on together. System errors are rethrown with the path and Reason's text.
 */
#include "service/FileSink.h"

#include "platform/CodePages.h"

TFileSink::TFileSink(std::u16string_view path) : path_(codepages::WideToUtf8(path)) {
    try {
        file_ = platform::CreateFileForWriting(path);
    } catch (const std::system_error& error) {
        throw ECreateFileError("Cannot create file \"" + path_ + "\". " + Reason(error.code()));
    }
}

TFileSink::TFileSink(std::u16string_view path, TContinueFile)
    : path_(codepages::WideToUtf8(path)) {
    try {
        file_ = platform::TFileHandle(path, platform::TFileAccess::Write,
                                      platform::ShareNone, platform::TFileCreation::OpenExisting);
        length_ = file_.Size();
    } catch (const std::system_error& error) {
        throw ECreateFileError("Cannot open file \"" + path_ + "\". " + Reason(error.code()));
    }
    // An opened file's position is 0: for a 1000-byte part, the first new piece would overwrite
    // bytes already there instead of landing at 1000.
    if (const std::error_code error = Seek(file_, length_)) {
        throw ECreateFileError("Cannot open file \"" + path_ + "\". " + Reason(error));
    }
}

void TFileSink::Write(std::span<const char> piece) {
    if (const std::error_code error = file_.WriteAll(piece)) {
        throw EWriteFileError("Cannot write to \"" + path_ + "\". " + Reason(error));
    }
    // Reached only when the whole piece was written; a failed write leaves the count unchanged.
    length_ += static_cast<std::int64_t>(piece.size());
}

void TFileSink::Restart() {
    std::error_code error = Seek(file_, 0);
    if (!error && !file_.SetSize(0)) {
        // SetSize gives only true or false, so a general I/O error supplies the reason.
        error = std::make_error_code(std::errc::io_error);
    }
    if (error) {
        throw EWriteFileError("Cannot write to \"" + path_ + "\". " + Reason(error));
    }
    length_ = 0;
}
