/*
 * Plain constants for the component's options, operations and modes, without logic. The enums are
 * unscoped, so their enumerators share one namespace and their names must differ across types.
 * Inserting a value anywhere but at the end renumbers those after it.
 */
#pragma once

// The archive component's enumerations. Each is stored in one byte with
// ordinal values from 0 in the order listed.

#include <cstdint>

enum TZFCompressionLevel : std::uint8_t { clNone, clFastest, clNormal, clMax };

enum TZFProcessOperation : std::uint8_t {
    poAdd,
    poMove,
    poDelete,
    poUpdate,
    poExtract,
    poTest,
    poRename,
    poChangeAttr,
    poChangeComment,
    poMakeSFX
};

enum TZFProgressPhase : std::uint8_t { ppStart, ppProcess, ppEnd };

enum TZFAction : std::uint8_t { fxaRetry, fxaIgnore, fxaAbort };

enum TZFOverwriteMode : std::uint8_t { omPrompt, omAlways, omNever, omIfNewer, omIfOlder };

// Each ordinal times 16 equals the matching sharing bits of TZFFileStream: smShareDenyNone is 4,
// and fmShareDenyNone is 0x40.
enum TZFFileShareMode : std::uint8_t {
    smShareCompat,
    smShareExclusive,
    smShareDenyWrite,
    smShareDenyRead,
    smShareDenyNone
};

enum TZFStorePathMode : std::uint8_t { spNoPath, spRelativePath, spFullPath, spFullPathWithDrive };

enum TZip64Mode : std::uint8_t { zmDisabled, zmAuto, zmAlways };

enum TZFSpanningMode : std::uint8_t { smNone, smSpanning, smSplitting };

enum TZFVolumeSize : std::uint8_t {
    vsAutoDetect,
    vsCustom,
    vs1_44MB,
    vs100MB,
    vs200MB,
    vs250MB,
    vs600MB,
    vs650MB,
    vs700MB,
    vs4700MB
};
