#pragma once

// Reads every field of an open archive's directory and of each of its items,
// so that a bad value or a read out of bounds shows up under the sanitizers.

class TZFDirManager;

void TouchDirectory(const TZFDirManager& directory);
