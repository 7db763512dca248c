#pragma once

#include "tools/demo-service/ZipWriter.h"

#include <string>
#include <vector>

namespace demo {

// One item of the demo package as it should appear once installed: its path
// below the installation folder (UTF-8, "/" separated; folders end with "/").
struct TDemoItem {
    std::string InstalledPath;
    TZipEntry Entry;
};

// The demo edition: the program SendaraWindows23_24.exe, its folder
// "sendara23_24" with documents and data, and some ".dll" items that the
// installation leaves out. The contents are made up but of realistic kinds and
// sizes (a few megabytes, some compressible, some not); the same every time.
std::vector<TDemoItem> DemoPackageItems();

// The items above as the ZIP archive the service serves as sendara.zip.
std::string BuildDemoPackage(const std::vector<TDemoItem>& items);

} // namespace demo
