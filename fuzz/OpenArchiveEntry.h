#pragma once

// The fuzzing entry point: opens the bytes as an archive file with the
// program's component, reads every field of every item and extracts every
// item (into a null stream and into a scratch folder). Errors that the
// component reports (EZFException, stream and file errors) are expected
// outcomes; anything else escapes and counts as a finding.

#include <cstddef>
#include <cstdint>

void FuzzOpenArchive(const std::uint8_t* data, std::size_t size);
