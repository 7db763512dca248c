#include "service/FileSink.h"

#include "platform/CodePages.h"

TFileSink::TFileSink(std::u16string_view path) : path_(codepages::WideToUtf8(path)) {
    try {
        file_ = platform::CreateFileForWriting(path);
    } catch (const std::system_error& error) {
        throw ECreateFileError("Cannot create file \"" + path_ + "\". " + Reason(error.code()));
    }
}

void TFileSink::Write(std::span<const char> piece) {
    if (const std::error_code error = file_.WriteAll(piece)) {
        throw EWriteFileError("Cannot write to \"" + path_ + "\". " + Reason(error));
    }
}
