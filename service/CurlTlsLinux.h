#pragma once

// What the Linux client learns from OpenSSL beneath libcurl, through
// libcurl's CURLOPT_SSL_CTX_FUNCTION on each new TLS connection.
//
// Over TLS only the peer's close_notify alert ends a stream (RFC 8446,
// section 6.1): a connection closed without it, between two records or in
// the middle of one, may have lost the rest to anyone who can close a TCP
// connection. libcurl 7.88 cannot tell the two apart: its own BIO never
// reports an end of input to OpenSSL, so OpenSSL reports no unexpected end
// (whatever SSL_OP_IGNORE_UNEXPECTED_EOF says), and a close of either kind
// ends the stream as a clean one. A body whose end is the connection's close
// is complete only when the alert came; the callback notes when it does.

#include <curl/curl.h>

#include <string>

namespace curltls {

// Sets the callback on the handle. Each connection that the handle makes
// from then on sets closeNotify once the peer's close_notify has been read;
// the transport clears it before each request, and it must outlive the
// handle's connections. Throws EHttpError(Setup) when libcurl refuses (a
// libcurl built without OpenSSL).
void UseOnEachConnection(CURL* easy, bool& closeNotify);

// Tests: an authority (a PEM file) that connections set up afterwards trust
// besides the system's, as the Windows tests put theirs in the user's root
// store; empty trusts the system's alone again. The program never calls it.
void TrustAlsoForTests(std::string pemFile);

} // namespace curltls
