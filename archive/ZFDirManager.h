#pragma once

// TZFDirManager: the directory of one open archive. It finds the end record,
// reads the Zip64 records and the central headers into Directory, and, when
// the central directory cannot be used, rebuilds it from local headers; it
// also detects bytes in front of the archive and corrects item offsets.

#include "archive/SignatureSearch.h"
#include "archive/Streams.h"
#include "archive/ZFDirArray.h"
#include "archive/ZipFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TZFBaseArchiver;

class TZFDirManager {
public:
    // Window sizes of the forward searches.
    static constexpr std::size_t LocalHeaderSearchWindow = 65535;
    static constexpr std::size_t PrefixSearchWindow = 10000;
    // A local header whose extra field claims more is not taken as an item.
    static constexpr std::uint16_t MaxRebuildExtraLength = 260;

    TZFDirManager(TStream& stream, TZFBaseArchiver& owner, bool createNew, bool customStream);

    TStream& ArchiveStream; // not owned
    TZFBaseArchiver& Owner;
    bool CreateNew;
    bool CustomStream;
    TZFDirArray Directory;
    TZFDirArray SavedDirectory; // used only while an archive is modified
    std::string GlobalComment;  // 8-bit, unconverted
    zipformat::TEndRecord EndRecord;
    zipformat::TZip64Locator Zip64Locator;
    zipformat::TZip64EndRecord Zip64EndRecord;
    bool IsZip64 = false;
    std::int64_t PrefixLength = 0;
    // Where the first central header was read, or the file size after a
    // rebuild; item data never runs past it.
    std::int64_t DirectoryStart = 0;

    // Releases the items and resets EndRecord to its signature alone.
    void ResetDirectory();
    // The end-record search over the last bytes of the file: a candidate counts
    // only when its comment reaches exactly to the end of the file. record
    // receives every candidate checked; position is -1 when none is valid.
    bool FindEndRecord(std::uint32_t signature, zipformat::TEndRecord& record,
                       std::int64_t& position);
    // FindEndRecord into EndRecord; true whenever the directory may be rebuilt.
    bool ProbeEndRecord();
    // Reads the whole directory, rebuilding it when it cannot be read.
    void ReadDirectory();

    // Recovery and prefix detection.
    void RebuildDirectory();
    void DetectPrefix(std::int64_t endPosition);
    void CorrectOffsets();
    // First local-header signature at or after start with a whole header
    // behind it, or -1.
    std::int64_t FindLocalHeader(std::int64_t start);

private:
    std::int64_t ReadZip64Records(std::int64_t endPosition);
    void ReadItems(std::int64_t directoryStart, std::uint32_t count);
    void ReadItem(int index, std::vector<std::uint8_t>& bytes);
    bool LocalHeaderMatchesFirstItem(std::int64_t position, std::int64_t fileSize);
    void AddRebuiltItem(std::int64_t position, const zipformat::TLocalHeader& header,
                        std::int64_t fileSize);
    void TakeDataDescriptor(std::int64_t position, TDirEntry& item, std::int64_t fileSize);
    std::u16string DecodeName(std::span<const std::uint8_t> bytes, std::uint16_t flags) const;

    std::unique_ptr<TSignatureSearch> localHeaderSearch_;
    std::unique_ptr<TSignatureSearch> descriptorSearch_;
};
