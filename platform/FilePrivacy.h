#pragma once

// Whether a file that holds a secret is kept from the machine's other users,
// as ssh asks of a private key: on Linux no permission bit for the group or
// for others may be set. Windows keeps a file's access in its ACL, which
// a user's own folders already close to others: there nothing is refused.

#include <string_view>

namespace platform {

// True when the file's permissions let users other than its owner read or
// change it (Linux: any of the mode bits 077); false on Windows.
bool OpenToOthers(std::u16string_view path);

} // namespace platform
