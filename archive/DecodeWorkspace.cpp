/*
 * Creates each decoding helper on first use and hands the same one out again for later items.
 */
#include "archive/DecodeWorkspace.h"

#include "platform/FreeMemory.h"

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
    // The outer optional records that the system was asked, so an unknown figure is kept too.
    if (!free_) {
        free_ = platform::FreePhysicalMemory();
    }
    return *free_;
}
