#pragma once

// What an installation of the demo package leaves in the install folder,
// checked against the package's items as another ZIP reader extracted them
// (with-demo-service.sh's SENDARA_DEMO_ITEMS).

#include <filesystem>

// The installed tree is exactly the package's items less the ".dll" files,
// with the folders that hold them, the marker and the invoice (no package
// file, no resume note), and every item has the package's bytes.
void ExpectInstalledPackage(const std::filesystem::path& installFolder,
                            const std::filesystem::path& items);
