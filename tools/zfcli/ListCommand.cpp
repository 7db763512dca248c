// zfcli list ARCHIVE: one line per item in directory order (name, sizes,
// method, CRC-32, DOS date-time, external attributes), then the totals.

#include "Commands.h"

#include "archive/ZFDirManager.h"
#include "archive/ZipArchiver.h"
#include "platform/CodePages.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <string>

namespace {

// Pads with zeros on the left up to width and never shortens: 31 in base 16 with width 8 gives
// "0000001f", while a longer number is written in full. The buffer is ample for the bases used
// here, as the largest 64-bit value takes 20 decimal digits.
void AppendNumber(std::string& out, std::uint64_t value, int base = 10, int width = 0) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
    out.append(static_cast<size_t>(std::max<std::ptrdiff_t>(width - (end - digits), 0)), '0');
    out.append(digits, end);
}

void AppendSigned(std::string& out, std::int64_t value) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    AppendNumber(out, static_cast<std::uint64_t>(value));
}

// "YYYY-MM-DD HH:MM:SS" from the DOS date and time fields, as stored.
void AppendDosDateTime(std::string& out, std::uint16_t date, std::uint16_t time) {
    // The year occupies the top seven bits and counts from 1980. Nothing is validated, so a zero
    // month or day is printed as "00".
    AppendNumber(out, 1980u + (date >> 9), 10, 4);
    out += '-';
    AppendNumber(out, (date >> 5) & 0x0Fu, 10, 2);
    out += '-';
    AppendNumber(out, date & 0x1Fu, 10, 2);
    out += ' ';
    AppendNumber(out, time >> 11, 10, 2);
    out += ':';
    AppendNumber(out, (time >> 5) & 0x3Fu, 10, 2);
    out += ':';
    // Seconds are stored in units of two, so the result is even. The time 0x7BEF splits into 15,
    // 31 and 15 and prints as 15:31:30.
    AppendNumber(out, (time & 0x1Fu) * 2, 10, 2);
}

// Fields are separated by tabs and numbers carry no grouping, so that scripts can split the line.
// Changing the order of the columns changes the output format.
void AppendItem(std::string& out, const TDirEntry& item) {
    out += codepages::WideToUtf8(item.ItemName);
    out += '\t';
    AppendSigned(out, item.EffectiveUncompressedSize());
    out += '\t';
    AppendSigned(out, item.EffectiveCompressedSize());
    out += '\t';
    AppendNumber(out, item.Method);
    out += '\t';
    AppendNumber(out, item.Crc32, 16, 8);
    out += '\t';
    AppendDosDateTime(out, item.ModDate, item.ModTime);
    out += '\t';
    AppendNumber(out, item.ExternalAttributes, 16, 8);
    out += '\n';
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
    // A reference into the directory held by the archiver, so the archiver must stay alive and
    // open throughout the loop.
    const TZFDirArray& items = archiver.DirManager()->Directory;
    std::string out;
    std::int64_t unpacked = 0;
    std::int64_t packed = 0;
    for (int i = 0; i < items.Count(); ++i) {
        const TDirEntry& item = items.ItemAt(i);
        AppendItem(out, item);
        unpacked += item.EffectiveUncompressedSize();
        packed += item.EffectiveCompressedSize();
        // The shift binds tighter than the comparison, so output is written once more than 65536
        // bytes have gathered. This bounds memory for large archives without a write per item.
        if (out.size() > 1 << 16) {
            Flush(out);
        }
    }
    // The longest possible line, with an 11-character count and two 20-character sums, takes 61
    // bytes including the terminator.
    char totals[96];
    std::snprintf(totals, sizeof totals, "%d items\t%" PRId64 "\t%" PRId64 "\n", items.Count(),
                  unpacked, packed);
    out += totals;
    Flush(out);
    return ExitOk;
}

const bool Registered = RegisterCommand({"list", "ARCHIVE", RunList});

} // namespace
