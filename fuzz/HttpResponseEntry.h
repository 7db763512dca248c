#pragma once

// The fuzzing entry point for the HTTP client's response handling, fed from
// memory through the same code the client uses. The first byte chooses the
// road and how the rest is cut into the pieces a transport would hand over:
//   bit 0 clear: the rest is raw bytes from the server, fed to the client's
//     own parser (the Windows transport's) in pieces, then the close;
//   bit 0 set: the rest is what libcurl hands over: lines up to each line
//     feed go to the head until an empty line, the remainder is body data.
// The other bits give the piece size. Failures the client reports
// (EHttpError) are expected outcomes; anything else escapes as a finding.

#include <cstddef>
#include <cstdint>

void FuzzHttpResponse(const std::uint8_t* data, std::size_t size);
