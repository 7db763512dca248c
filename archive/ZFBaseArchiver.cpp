/*
 * Keeps the archiver's settings in step with each other and with the open archive. Compression
 * level and mode are two views of one choice, so either setter updates both before
 * ApplyCompressionMethod runs. Spanning is refused while an archive is open, whereas changing the
 * in-memory form closes it first and may reopen it.
 */
#include "archive/ZFBaseArchiver.h"

#include "archive/RunState.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"

#include <stdexcept>

TZFBaseArchiver::TZFBaseArchiver() : run_(std::make_unique<TRunState>()) {}

TZFBaseArchiver::~TZFBaseArchiver() {
    CloseArchive();
}

void TZFBaseArchiver::SetCompressionLevel(TZFCompressionLevel level) {
    static constexpr std::uint8_t Modes[] = {0, 1, 6, 9};
    compressionLevelValue_ = level;
    compressionModeValue_ = Modes[level <= clMax ? level : clMax];
    ApplyCompressionMethod();
}

void TZFBaseArchiver::SetCompressionMode(std::uint8_t mode) {
    if (mode > 9) {
        throw EZFException(nativeerror::InvalidCompressionMode, this);
    }
    compressionModeValue_ = mode;
    // Modes between the presets keep their value: 4 gives clNormal and stays 4, while choosing
    // clNormal itself gives mode 6.
    compressionLevelValue_ = mode == 0   ? clNone
                             : mode <= 3 ? clFastest
                             : mode <= 6 ? clNormal
                                         : clMax;
    ApplyCompressionMethod();
}

std::u16string TZFBaseArchiver::CurrentVersion() const {
    return u"3.02 ";
}

void TZFBaseArchiver::SetSpanningMode(TZFSpanningMode mode) {
    if (ArchiveOpen) {
        throw std::runtime_error("Cannot set spanning mode on open archive");
    }
    spanningModeValue_ = mode;
}

void TZFBaseArchiver::SetInMemory(bool inMemory) {
    if (inMemory == inMemoryValue_) {
        return;
    }
    // Read before CloseArchive, since afterwards ArchiveOpen can't tell whether to reopen.
    const bool wasOpen = ArchiveOpen;
    CloseArchive();
    inMemoryValue_ = inMemory;
    // Archives held in memory are not supported, so only the file form reopens.
    if (wasOpen && !inMemory) {
        if (ZFNamePart(FileName).empty()) {
            throw EZFException(nativeerror::BlankFileNameOnReopen, this);
        }
        OpenArchive(OpenMode);
    }
}

std::u16string_view ZFNamePart(std::u16string_view fileName) {
    // "dir/" gives an empty part, which SetInMemory treats as a blank name.
    const auto last = fileName.find_last_of(u"/\\:");
    return last == std::u16string_view::npos ? fileName : fileName.substr(last + 1);
}
