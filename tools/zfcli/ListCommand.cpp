// zfcli list ARCHIVE: one line per item in directory order (name, sizes,
// method, CRC-32, DOS date-time, external attributes), then the totals.

#include "Commands.h"

#include "archive/ZFDirManager.h"
#include "archive/ZipArchiver.h"
#include "platform/CodePages.h"

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <string>

namespace {

// "YYYY-MM-DD HH:MM:SS" from the DOS date and time fields, as stored.
void AppendDosDateTime(std::string& out, std::uint16_t date, std::uint16_t time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980u + (date >> 9),
                  (date >> 5) & 0x0Fu, date & 0x1Fu, time >> 11, (time >> 5) & 0x3Fu,
                  (time & 0x1Fu) * 2);
    out += text;
}

void AppendItem(std::string& out, const TDirItem& item) {
    out += codepages::WideToUtf8(item.ItemName);
    char fields[128];
    std::snprintf(fields, sizeof fields, "\t%" PRId64 "\t%" PRId64 "\t%u\t%08" PRIx32 "\t",
                  item.EffectiveUncompressedSize(), item.EffectiveCompressedSize(),
                  static_cast<unsigned>(item.Method), item.Crc32);
    out += fields;
    AppendDosDateTime(out, item.ModDate, item.ModTime);
    std::snprintf(fields, sizeof fields, "\t%08" PRIx32 "\n", item.ExternalAttributes);
    out += fields;
}

void Flush(std::string& out) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
}

int RunList(std::span<char* const> args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zfcli list ARCHIVE\n");
        return ExitNotOpened;
    }
    TZipArchiver archiver;
    archiver.FileName = codepages::Utf8ToWide(args[0]);
    try {
        archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return ExitNotOpened;
    }
    const TZFDirArray& items = archiver.DirManager()->Directory;
    std::string out;
    std::int64_t unpacked = 0;
    std::int64_t packed = 0;
    for (int i = 0; i < items.Count(); ++i) {
        const TDirItem& item = items.ItemAt(i);
        AppendItem(out, item);
        unpacked += item.EffectiveUncompressedSize();
        packed += item.EffectiveCompressedSize();
        if (out.size() > 1 << 16) {
            Flush(out);
        }
    }
    char totals[96];
    std::snprintf(totals, sizeof totals, "%d items\t%" PRId64 "\t%" PRId64 "\n", items.Count(),
                  unpacked, packed);
    out += totals;
    Flush(out);
    return ExitOk;
}

const bool registered = RegisterCommand({"list", "ARCHIVE", RunList});

} // namespace
