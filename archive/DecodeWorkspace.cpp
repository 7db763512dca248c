#include "archive/DecodeWorkspace.h"

#include "platform/FreeMemory.h"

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

void TDecodeWorkspace::Release() {
    Input.Release();
    Synthesised.reset();
    InStream.reset();
    WholeItem.reset();
    Free.reset();
}
