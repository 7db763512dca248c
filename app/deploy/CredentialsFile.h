#pragma once

// The credentials file of a deployment: the three inputs of the sign-in
// panel, written by the school's IT staff, since a password never comes
// from the command line. UTF-8 (a byte-order mark at its start is skipped),
// lines ended by "\n" or "\r\n", each "key=value":
//
//   identificador=abc123
//   clave=k3y9
//   persona=Ana Ruiz
//
// Empty lines and lines starting with "#" are skipped; the value is all
// that follows the first "=" (the sign-in trims it, as it trims what is
// typed). Every key once, no other key. The values become the Windows-1252
// text that the sign-in sends.

#include "service/SignIn.h"

#include <stdexcept>
#include <string>
#include <string_view>

// The file cannot be taken: its text says why, naming the file's line or
// field, never a value.
class ECredentialsFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the file. On Linux one that the group or others may read is
// refused, as ssh refuses such a private key.
TSignInInputs ReadCredentialsFile(std::u16string_view path);

// The same from the file's bytes.
TSignInInputs ParseCredentials(std::string_view bytes);
