#pragma once

#include "platform/AnsiString.h"

// Removes every leading and trailing character with a code from 0 to 32
// (space, tab, line breaks, other control characters).
TAnsiString Trim(TAnsiStringView text);
