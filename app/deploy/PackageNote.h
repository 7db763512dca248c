#pragma once

// The note that a download for a computer room leaves beside the package
// and the invoice, and that every installation from that folder reads: the
// package's size, validators and SHA-256, and what an installation needs of
// the sign-in, which it does not make itself. UTF-8 "key=value" lines, in
// this order (empty values left out):
//
//   school-year=23_24
//   identifier=abc123           the school, as it signed in (never its password)
//   customer=Colegio Sol        the reply's customer name
//   invoice=Factura23_24.pdf    the invoice in the folder, once it has been fetched
//   package=sendara.zip
//   size=3145728
//   etag="5f2a-300000"          the package's validators, as the service sent them
//   last-modified=Mon, 02 Sep 2024 08:00:00 GMT
//   sha256=9f86d0...            64 hexadecimal digits, as sha256sum gives them
//   piece-size=4194304          the package's pieces and the SHA-256 of each, in
//   piece-sha256=...            order: an installation checks them on several
//   piece-sha256=...            threads at once
//
// Written under a temporary name and moved into place whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TPackageNote {
    std::string SchoolYear;
    std::string Identifier; // UTF-8
    std::string Customer;   // UTF-8
    std::string Invoice;    // the invoice's file name in the folder; empty: none fetched
    std::string Package;
    std::int64_t Size = -1;
    std::string ETag;
    std::string LastModified;
    std::string Sha256;
    std::int64_t PieceSize = 0;
    std::vector<std::string> Pieces{};
};

// The note's file name in the folder.
inline constexpr std::u16string_view PackageNoteFileName = u"sendara.zip.note";

std::string FormatPackageNote(const TPackageNote& note);
// Nothing when the text is no note: a line that is not "key=value", a size
// or digest that cannot be read, no package, size or digest, or pieces that
// do not cover the size.
std::optional<TPackageNote> ParsePackageNote(std::string_view text);

// Reads the note in folder; nothing when there is none or it cannot be read.
std::optional<TPackageNote> ReadPackageNote(std::u16string_view folder);
// Writes the note into folder under a temporary name and moves it into
// place; throws std::system_error when it cannot.
void WritePackageNote(std::u16string_view folder, const TPackageNote& note);
