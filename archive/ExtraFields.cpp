#include "archive/ExtraFields.h"

#include "archive/ZipFormat.h"

namespace {

// Zip64 values are present only for the fields that hold their "unset" value,
// in this order, and each is taken only when it lies wholly inside the data.
void TakeZip64Values(std::span<const std::uint8_t> data, TDirItem& item) {
    TByteCursor c(data);
    auto take64 = [&c](std::uint32_t field, std::int64_t& target) {
        if (field == zipformat::Unset32 && c.Remaining() >= 8) {
            target = static_cast<std::int64_t>(c.U64());
        }
    };
    take64(item.UncompressedSize, item.Zip64UncompressedSize);
    take64(item.CompressedSize, item.Zip64CompressedSize);
    take64(item.LocalHeaderOffset, item.Zip64LocalHeaderOffset);
    if (item.DiskNumberStart == zipformat::Unset16 && c.Remaining() >= 2) {
        item.Zip64DiskNumberStart = c.U16();
    }
    item.HasZip64Extra = true;
}

// "NUCX", a count n, then n UTF-16LE code units. A count beyond the data makes
// the record invalid.
std::optional<std::u16string> UnicodeName(std::span<const std::uint8_t> data) {
    TByteCursor c(data);
    if (c.Remaining() < 8 || c.U32() != zipformat::UnicodeNameSignature) {
        return std::nullopt;
    }
    const std::uint32_t count = c.U32();
    if (count > c.Remaining() / 2) {
        return std::nullopt;
    }
    std::u16string name(count, u'\0');
    for (char16_t& unit : name) {
        unit = c.U16();
    }
    return name;
}

} // namespace

std::optional<std::u16string> ParseExtraFields(std::span<const std::uint8_t> extra,
                                               TDirItem& item) {
    item.HasZip64Extra = false;
    std::optional<std::u16string> name;
    TByteCursor c(extra);
    while (c.Remaining() > 0) {
        if (c.Remaining() < zipformat::ExtraFieldHeaderLen) {
            break;
        }
        TZFExtraField& field = item.ExtraFields.emplace_back();
        field.HeaderId = c.U16();
        field.DataSize = c.U16();
        if (c.Remaining() < field.DataSize) {
            field.DataSize = static_cast<std::uint16_t>(c.Remaining());
        }
        const auto data = c.Skip(field.DataSize);
        field.Data.assign(data.begin(), data.end());
        if (field.HeaderId == zipformat::Zip64ExtraId) {
            TakeZip64Values(data, item);
        } else if (field.HeaderId == zipformat::UnicodeNameExtraId) {
            if (auto recordName = UnicodeName(data)) {
                name = std::move(recordName);
            }
        }
    }
    return name;
}
