#pragma once

// TZipArchiver: the archive component for standard ZIP archives, the class
// the program owns.

#include "archive/ZFBaseArchiver.h"

class TZipArchiver : public TZFBaseArchiver {
public:
    TZipArchiver();

    bool UnicodeFilenames = true; // writing only

protected:
    // Deflate (8) when a compression mode is set, else stored (0).
    void ApplyCompressionMethod() override;
};
