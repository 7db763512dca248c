/*
 * Packs an entry's variable-length parts into one block and finds them again by adding up their
 * lengths in the same order. Attach writes the parts and records the lengths; the readers start
 * from ItemName, the only pointer kept. The block is neither allocated nor freed here, so it must
 * outlive the entry and the views taken from it.
 */
#include "archive/DirEntry.h"

#include <cstring>

// Block layout: the name's UTF-16 units, the Zip64 values when present, the
// extra field, the comment. Parts are copied in and out whole, so none needs
// alignment beyond the name's.

std::size_t TDirEntry::BlockSize(std::size_t nameUnits, bool zip64, std::size_t extraSize,
                                 std::size_t commentSize) {
    // Must agree with what Attach writes: 5 name units, 9 extra bytes and a 4-byte comment without
    // Zip64 values take 10 + 9 + 4 = 23 bytes.
    return nameUnits * sizeof(char16_t) + (zip64 ? sizeof(TZip64Values) : 0) + extraSize +
           commentSize;
}

std::size_t TDirEntry::BlockSize() const {
    return BlockSize(ItemName.size(), zip64Present_, extraSize_, commentSize_);
}

void TDirEntry::Attach(std::byte* block, std::u16string_view name,
                       const std::optional<TZip64Values>& zip64,
                       std::span<const std::uint8_t> extra, std::string_view comment) {
    std::byte* at = block;
    // A name already in place is not copied, since memcpy must not be given overlapping memory.
    if (!name.empty() && static_cast<const void*>(name.data()) != block) {
        std::memcpy(at, name.data(), name.size() * sizeof(char16_t));
    }
    at += name.size() * sizeof(char16_t);
    if (zip64) {
        std::memcpy(at, &*zip64, sizeof(TZip64Values));
        at += sizeof(TZip64Values);
    }
    if (!extra.empty()) {
        std::memcpy(at, extra.data(), extra.size());
        at += extra.size();
    }
    if (!comment.empty()) {
        std::memcpy(at, comment.data(), comment.size());
    }
    // Even an empty name points at the block, because the other parts are located from this
    // pointer.
    ItemName = std::u16string_view(reinterpret_cast<const char16_t*>(block), name.size());
    zip64Present_ = zip64.has_value();
    extraSize_ = static_cast<std::uint16_t>(extra.size());
    commentSize_ = static_cast<std::uint16_t>(comment.size());
}

const std::byte* TDirEntry::Block() const {
    return reinterpret_cast<const std::byte*>(ItemName.data());
}

const std::byte* TDirEntry::AfterName() const {
    return Block() + ItemName.size() * sizeof(char16_t);
}

TZip64Values TDirEntry::Zip64() const {
    TZip64Values values;
    if (zip64Present_) {
        // Copied out because the address may be unaligned: a name of 5 units ends at byte 10.
        std::memcpy(&values, AfterName(), sizeof values);
    }
    return values;
}

std::span<const std::uint8_t> TDirEntry::ExtraData() const {
    if (extraSize_ == 0) {
        return {};
    }
    const std::byte* at = AfterName() + (zip64Present_ ? sizeof(TZip64Values) : 0);
    return {reinterpret_cast<const std::uint8_t*>(at), extraSize_};
}

std::string_view TDirEntry::ItemComment() const {
    if (commentSize_ == 0) {
        return {};
    }
    const std::byte* at = AfterName() + (zip64Present_ ? sizeof(TZip64Values) : 0) + extraSize_;
    return {reinterpret_cast<const char*>(at), commentSize_};
}
