#include "archive/DecodeWorkspace.h"

#include "archive/ChunkDecodeAhead.h"
#include "archive/ItemPrefetch.h"
#include "archive/ZFFileStream.h"
#include "platform/FreeMemory.h"

TDecodeWorkspace::TDecodeWorkspace() = default;

TDecodeWorkspace::~TDecodeWorkspace() = default;

void TDecodeWorkspace::StartPrefetch(TZFFileStream& archive) {
    const auto readAt = [&archive](std::span<std::uint8_t> into, std::int64_t offset) {
        return archive.ReadAt(into.data(), std::ssize(into), offset);
    };
    if (!Ahead && TItemPrefetch::Worthwhile()) {
        Ahead = std::make_unique<TItemPrefetch>(readAt);
    }
    if (!Chunks && TChunkDecodeAhead::Worthwhile()) {
        Chunks = std::make_unique<TChunkDecodeAhead>(readAt);
    }
}

TZlibInflater& TDecodeWorkspace::Inflater(TZlibInflater::THeader header) {
    std::optional<TZlibInflater>& slot =
        header == TZlibInflater::THeader::Synthesised ? Synthesised : InStream;
    if (slot) {
        slot->Reset();
    } else {
        slot.emplace(header);
    }
    return *slot;
}

TWholeItemInflater& TDecodeWorkspace::WholeItemInflater() {
    if (!WholeItem) {
        WholeItem.emplace();
    }
    return *WholeItem;
}

std::optional<std::int64_t> TDecodeWorkspace::FreeMemory() {
    if (!Free) {
        Free = platform::FreePhysicalMemory();
    }
    return *Free;
}

void TDecodeWorkspace::StopPrefetch() {
    if (Ahead) {
        Ahead->Stop();
    }
    if (Chunks) {
        Chunks->Stop();
    }
}

void TDecodeWorkspace::Release() {
    // First: their threads read the archive.
    Ahead.reset();
    Chunks.reset();
    Input.Release();
    Synthesised.reset();
    InStream.reset();
    WholeItem.reset();
    Free.reset();
}
