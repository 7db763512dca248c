#include "service/CurlTlsLinux.h"

#include "service/HttpErrors.h"

#include <openssl/ssl.h>

#include <mutex>

namespace curltls {
namespace {

std::mutex authorityMutex;
std::string extraAuthority; // guarded by authorityMutex

// Where each connection's SSL_CTX keeps the flag it sets.
int FlagIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

void NoteAlert(const SSL* ssl, int where, int alert) {
    // The peer's alert, not the one the client sends as it closes.
    if ((where & SSL_CB_READ_ALERT) == SSL_CB_READ_ALERT && (alert & 0xFF) == SSL_AD_CLOSE_NOTIFY) {
        if (auto* flag =
                static_cast<bool*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), FlagIndex()))) {
            *flag = true;
        }
    }
}

// libcurl calls it with the new connection's SSL_CTX, one for each
// connection, before the handshake.
CURLcode PrepareContext(CURL*, void* context, void* flag) {
    auto* ssl = static_cast<SSL_CTX*>(context);
    if (FlagIndex() < 0 || SSL_CTX_set_ex_data(ssl, FlagIndex(), flag) != 1) {
        return CURLE_SSL_CONNECT_ERROR;
    }
    SSL_CTX_set_info_callback(ssl, &NoteAlert);
    const std::lock_guard lock(authorityMutex);
    if (!extraAuthority.empty() &&
        SSL_CTX_load_verify_locations(ssl, extraAuthority.c_str(), nullptr) != 1) {
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

} // namespace

void UseOnEachConnection(CURL* easy, bool& closeNotify) {
    if (curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &PrepareContext) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &closeNotify) != CURLE_OK) {
        throw EHttpError(THttpFailure::Setup, "libcurl gives no access to OpenSSL's settings");
    }
}

void TrustAlsoForTests(std::string pemFile) {
    const std::lock_guard lock(authorityMutex);
    extraAuthority = std::move(pemFile);
}

} // namespace curltls
