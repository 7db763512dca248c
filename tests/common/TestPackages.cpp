/*
 * Builds small archives in memory for the installation tests, one sound and two damaged on
 * purpose. Each describes its items in a ZipSpec and returns the bytes BuildZip makes; the last
 * also changes them afterwards.
 */
#include "tests/common/TestPackages.h"

#include "tests/common/ZipWriter.h"

#include <cstdint>

namespace ziptest {

namespace {

ZipItem Stored(std::string name, std::string data) {
    ZipItem item;
    item.Name = std::move(name);
    item.Data = std::move(data);
    return item;
}

} // namespace

std::string SmallInstallablePackage() {
    ZipSpec layout;
    layout.Items = {Stored("SendaraWindows23_24.exe", "MZ"),
                    Stored("sendara23_24/datos.csv", "1;2\r\n")};
    return BuildZip(layout).Bytes;
}

std::string CorruptItemFirst() {
    ZipItem corrupt = Stored("roto.txt", "the data as written");
    // Differs from Data, so the bytes in the archive do not match the checksum.
    corrupt.RawData = "the data as damaged";
    ZipSpec layout;
    layout.Items = {corrupt, Stored("sano.txt", "sound")};
    return BuildZip(layout).Bytes;
}

std::string ClaimingTwoToTheSixtyThreeItems() {
    ZipSpec layout;
    layout.Items = {Stored("SendaraWindows23_24.exe", "MZ")};
    // Needed for the record whose offset is dereferenced below.
    layout.Zip64EndRecords = true;
    ZipImage image = BuildZip(layout);
    // Only bit 63 is set, so the low 32 bits are 0.
    const std::uint64_t claimed = std::uint64_t{1} << 63;
    image.Put64(*image.Zip64EndRecord + 24, claimed); // entries on this disk
    image.Put64(*image.Zip64EndRecord + 32, claimed); // entries in all
    return image.Bytes;
}

} // namespace ziptest
