#include "archive/DecodeWorkspace.h"

#include "archive/ChunkDecodeAhead.h"
#include "archive/ItemPrefetch.h"
#include "archive/ZFFileStream.h"
#include "platform/FreeMemory.h"

#include <system_error>

TDecodeWorkspace::TDecodeWorkspace() = default;

TDecodeWorkspace::~TDecodeWorkspace() = default;

void TDecodeWorkspace::StartPrefetch(TZFFileStream& archive) {
    const auto readAt = [&archive](std::span<std::uint8_t> into, std::int64_t offset) {
        return archive.ReadAt(into.data(), std::ssize(into), offset);
    };
    // The threads only make decoding faster: without them it gives the same.
    if (!start_) {
        return;
    }
    try {
        if (!threadsFailed_ && !ahead_ && TItemPrefetch::Worthwhile()) {
            ahead_ = std::make_unique<TItemPrefetch>(readAt, start_);
        }
        if (!threadsFailed_ && !chunks_ && TChunkDecodeAhead::Worthwhile()) {
            chunks_ = std::make_unique<TChunkDecodeAhead>(readAt, start_);
        }
    } catch (const std::system_error&) {
        threadsFailed_ = true;
    }
}

std::uint64_t TDecodeWorkspace::ItemsDecodedAhead() const {
    return decodedAhead_ + (ahead_ ? ahead_->Decoded() : 0);
}

TZlibInflater& TDecodeWorkspace::Inflater(TZlibInflater::THeader header) {
    std::optional<TZlibInflater>& slot =
        header == TZlibInflater::THeader::Synthesised ? synthesised_ : inStream_;
    if (slot) {
        slot->Reset();
    } else {
        slot.emplace(header);
    }
    return *slot;
}

TWholeItemInflater& TDecodeWorkspace::WholeItemInflater() {
    if (!wholeItem_) {
        wholeItem_.emplace();
    }
    return *wholeItem_;
}

std::optional<std::int64_t> TDecodeWorkspace::FreeMemory() {
    if (!free_) {
        free_ = platform::FreePhysicalMemory();
    }
    return *free_;
}

void TDecodeWorkspace::StopPrefetch() {
    if (ahead_) {
        ahead_->Stop();
    }
    if (chunks_) {
        chunks_->Stop();
    }
}

void TDecodeWorkspace::Release() {
    // First: their threads read the archive.
    decodedAhead_ = ItemsDecodedAhead();
    threadsFailed_ = false;
    ahead_.reset();
    chunks_.reset();
    Input.Release();
    synthesised_.reset();
    inStream_.reset();
    wholeItem_.reset();
    free_.reset();
}
