#pragma once

#include "service/CustomerRecord.h"

#include "platform/AnsiString.h"

// Reads a positive sign-in reply, a series of fields each ended by "*", into
// the customer record: header fields 1 to 4 (each only when present), the
// download gate (field 6), and from the further fields, characters 15 to 64
// of each, the name, address, town, province and tax number ("." meaning
// none for town and tax number). Text after the last "*" is ignored.
void ParseSignInReply(TAnsiStringView reply, TCustomerRecord& customer);
