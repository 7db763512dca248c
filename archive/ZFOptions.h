#pragma once

// The option objects of the archive component: extraction behaviour
// (TZFOptions) and the multi-volume settings (TZFSpanningOptions), which are
// only stored.

#include "archive/ZFTypes.h"

#include <cstdint>

struct TZFOptions {
    bool Recurse = true;
    TZFStorePathMode StorePath = spRelativePath;
    TZFFileShareMode ShareMode = smShareDenyNone;
    TZFOverwriteMode OverwriteMode = omAlways;
    bool CreateDirs = true;
    bool ReplaceReadOnly = true;
    bool SetAttributes = true;
    std::int32_t SearchAttr = 0x28BF;
    bool FlushBuffers = true;
    bool OEMFileNames = true;
};

class TZFSpanningOptions {
public:
    static constexpr std::int64_t MinCustomVolumeSize = 65536;

    bool AdvancedNaming = true;
    std::int64_t FirstVolumeSize = 0;
    TZFVolumeSize VolumeSize = vsAutoDetect;

    std::int64_t CustomVolumeSize() const { return customVolumeSizeValue_; }
    // A volume must hold at least the largest record, so small sizes are raised.
    void SetCustomVolumeSize(std::int64_t size) {
        customVolumeSizeValue_ = size < MinCustomVolumeSize ? MinCustomVolumeSize : size;
    }

private:
    std::int64_t customVolumeSizeValue_ = 0;
};
