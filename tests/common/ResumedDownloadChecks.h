#pragma once

// What the end-to-end tests of both windows check of a package download that
// the fault relay cut once and the program resumed.

#include "tests/common/FaultRelay.h"
#include "tests/common/PackageProgressLog.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

// Two requests reached the relay: the first for the whole package, the second
// for the rest ("Range: bytes=N-" from where the cut was, or before it after a
// reset, which throws away what had arrived unread) with the first answer's
// ETag in "If-Range"; the package's bytes passed once; and the display saw
// one transfer that never went back.
void ExpectResumedOnce(const testrelay::TFaultRelay& relay, testrelay::TPlannedFault cut,
                       std::uint64_t packageSize, const TPackageProgressLog& progress);

// True once the relay has ended its first connection and the part that came
// before the cut is all in the package file: the client is about to wait
// before its next try, or waits already.
bool CutAndStored(const testrelay::TFaultRelay& relay, const std::filesystem::path& package,
                  std::uint64_t cut);

// The part of a download that ended early stays as the package file, with its
// resume note beside it for the next run.
void ExpectPartKept(const std::filesystem::path& package, std::uint64_t part);

// The first local header at or past the middle of package: a cut there
// leaves whole items before it and no sign of damage in them.
std::uint64_t ItemBoundaryPastTheMiddle(std::string_view package);
