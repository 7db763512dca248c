#pragma once

#include "archive/ZipArchiver.h"

// The archive component's settings as the window stores them: named
// "Archiver" (the prefix of its error messages), no corrupted output, OEM
// names, flushing, maximum compression, no spanning, no Zip64 when writing.
void ApplyStoredSettings(TZipArchiver& archiver);
