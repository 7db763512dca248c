#pragma once

// Packages that the installation tests give the flow, written by the test
// archive writer (ZipWriter.h).

#include <string>

namespace ziptest {

// The program and one file of the product folder ("sendara23_24/datos.csv"),
// which a run installs whole: the marker's folder comes with it.
std::string SmallInstallablePackage();

// An item whose data do not match its CRC-32 ("roto.txt"), before a sound
// one ("sano.txt").
std::string CorruptItemFirst();

// One item, the program, but the Zip64 end record claims 2^63 entries: the
// archive component reads the low 32 bits, 0, so the package yields no item.
std::string ClaimingTwoToTheSixtyThreeItems();

} // namespace ziptest
