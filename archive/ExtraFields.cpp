#include "archive/ExtraFields.h"

#include "archive/ByteCursor.h"

#include <algorithm>

namespace {

// Calls visit(id, data) for each sub-field in order; see DecodeExtraFields.
template <typename Visit> void ForEachSubField(std::span<const std::uint8_t> extra, Visit visit) {
    TByteCursor c(extra);
    while (c.Remaining() >= zipformat::ExtraFieldHeaderLen) {
        const std::uint16_t id = c.U16();
        const std::uint16_t declared = c.U16();
        visit(id, c.Skip(std::min<std::size_t>(declared, c.Remaining())));
    }
}

// Zip64 values are present only for the fields that hold their "unset" value,
// in this order, and each is taken only when it lies wholly inside the data.
void TakeZip64Values(std::span<const std::uint8_t> data, const zipformat::TCentralHeader& header,
                     TZip64Values& values) {
    TByteCursor c(data);
    auto take64 = [&c](std::uint32_t field, std::int64_t& target) {
        if (field == zipformat::Unset32 && c.Remaining() >= 8) {
            target = static_cast<std::int64_t>(c.U64());
        }
    };
    take64(header.UncompressedSize, values.UncompressedSize);
    take64(header.CompressedSize, values.CompressedSize);
    take64(header.LocalHeaderOffset, values.LocalHeaderOffset);
    if (header.DiskNumberStart == zipformat::Unset16 && c.Remaining() >= 2) {
        values.DiskNumberStart = c.U16();
    }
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

TExtraFieldValues ParseExtraFields(std::span<const std::uint8_t> extra,
                                   const zipformat::TCentralHeader& header) {
    TExtraFieldValues values;
    ForEachSubField(extra, [&](std::uint16_t id, std::span<const std::uint8_t> data) {
        if (id == zipformat::Zip64ExtraId) {
            if (!values.Zip64) {
                values.Zip64.emplace();
            }
            TakeZip64Values(data, header, *values.Zip64);
        } else if (id == zipformat::UnicodeNameExtraId) {
            if (auto recordName = UnicodeName(data)) {
                values.UnicodeName = std::move(recordName);
            }
        }
    });
    return values;
}

std::vector<TZFExtraField> DecodeExtraFields(std::span<const std::uint8_t> extra) {
    std::vector<TZFExtraField> fields;
    ForEachSubField(extra, [&fields](std::uint16_t id, std::span<const std::uint8_t> data) {
        fields.push_back({id, static_cast<std::uint16_t>(data.size()), {data.begin(), data.end()}});
    });
    return fields;
}
